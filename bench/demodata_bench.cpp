// Time to generate the large demo database (200,000 orders, about a million items) on SQLite and, when
// ZORVA_TEST_PG names a cluster, on PostgreSQL.
#include "demodata.h"
#include "hostdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

void report(const char* backend, const hostdb::DemoSummary& summary, qint64 milliseconds) {
    std::printf("bench_demodata %-10s %8d pedidos %8d itens %8.1f s\n", backend, summary.orders,
                summary.items, double(milliseconds) / 1000.0);
    std::fflush(stdout);
}

// Opens a QSqlDatabase under a name of its own, runs the work on it and removes it again.
void withConnection(const QString& driver, const QString& name,
                    const std::function<void(QSqlDatabase&)>& work) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, name);
        work(db);
        hostdb::closeDatabase(db);
    }
    QSqlDatabase::removeDatabase(name);
}

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

void benchSqlite(const hostdb::DemoOptions& options) {
    QTemporaryDir folder;
    withConnection(QStringLiteral("QSQLITE"), QStringLiteral("bench.sqlite"), [&](QSqlDatabase& db) {
        hostdb::openSqliteFolder(db, folder.path(), {.create = true});
        QElapsedTimer timer;
        timer.start();
        const hostdb::DemoSummary summary = hostdb::generateDemoData(db, options);
        report("SQLite", summary, timer.elapsed());
    });
}

// A fresh database in the cluster, dropped afterwards.
void benchPostgres(const QString& cluster, const hostdb::DemoOptions& options) {
    const QString database = QStringLiteral("bench_demodata_%1").arg(QCoreApplication::applicationPid());
    const auto admin = [&](const QString& sql) {
        withConnection(QStringLiteral("QPSQL"), QStringLiteral("bench.admin"), [&](QSqlDatabase& db) {
            hostdb::applyConnectionString(db, cluster);
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open())
                throw hostdb::Failure(db.lastError().text().toStdString());
            exec(db, sql);
        });
    };
    admin(QStringLiteral("CREATE DATABASE %1").arg(database));
    std::exception_ptr failure;
    try {
        withConnection(QStringLiteral("QPSQL"), QStringLiteral("bench.pg"), [&](QSqlDatabase& db) {
            hostdb::applyConnectionString(db, cluster);
            db.setDatabaseName(database);
            if (!db.open())
                throw hostdb::Failure(db.lastError().text().toStdString());
            hostdb::migratePostgres(db);
            QElapsedTimer timer;
            timer.start();
            const hostdb::DemoSummary summary = hostdb::generateDemoData(db, options);
            report("PostgreSQL", summary, timer.elapsed());
        });
    } catch (...) {
        failure = std::current_exception();
    }
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption orders(QStringLiteral("orders"), QStringLiteral("Pedidos a gerar."),
                                    QStringLiteral("n"), QStringLiteral("200000"));
    parser.addOption(orders);
    parser.process(app);
    const hostdb::DemoOptions options{.orders = parser.value(orders).toInt(), .seed = 1};
    try {
        benchSqlite(options);
        const QString cluster = qEnvironmentVariable("ZORVA_TEST_PG");
        if (cluster.isEmpty())
            std::printf("bench_demodata PostgreSQL: ZORVA_TEST_PG não definido, ignorado\n");
        else
            benchPostgres(cluster, options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_demodata: %s\n", error.what());
        return 1;
    }
    return 0;
}

#include "benchdatabase.h"

#include "datamodule.h"
#include "demodata.h"
#include "hostdb.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

namespace {

QString key(BenchSize size) {
    const QString key = QStringLiteral("%1_%2").arg(hostdb::schemaFingerprint()).arg(size.orders);
    return size.historyOrders > 0 ? key + QStringLiteral("_%1").arg(size.historyOrders) : key;
}

// The large databases with history take minutes to make: they stay in the source tree's var/ (ignored by
// git) across reboots, the older ones of other schemas removed.
QString sqliteFolder(BenchSize size) {
    if (size.historyOrders == 0)
        return QDir::temp().filePath(QStringLiteral("zorva-bench-") + key(size));
    QDir var(QStringLiteral(ZORVA_SOURCE_DIR "/var"));
    var.mkpath(QStringLiteral("."));
    const QString name = QStringLiteral("zorva-bench-") + key(size);
    const QString sameSize = QStringLiteral("zorva-bench-*_%1_%2").arg(size.orders).arg(size.historyOrders);
    for (const QString& old : var.entryList({sameSize}, QDir::Dirs))
        if (old != name)
            QDir(var.filePath(old)).removeRecursively();
    return var.filePath(name);
}

QSqlDatabase openPostgres(const QString& name, const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    hostdb::applyConnectionString(db, qEnvironmentVariable("ZORVA_TEST_PG"));
    db.setDatabaseName(database);
    if (!db.open())
        throw hostdb::Failure(db.lastError().text().toStdString());
    return db;
}

void generate(QSqlDatabase& db, BenchSize size, const char* backend) {
    std::printf("(gerando o banco de %d pedidos e %d de histórico em %s...)\n", size.orders,
                size.historyOrders, backend);
    std::fflush(stdout);
    QElapsedTimer timer;
    timer.start();
    hostdb::generateDemoData(db, {.orders = size.orders, .historyOrders = size.historyOrders});
    std::printf("(banco gerado em %.1f s)\n", double(timer.elapsed()) / 1000.0);
}

} // namespace

void withFreshBenchDatabase(BenchBackend backend,
                            const std::function<void(QSqlDatabase& db, const QString& scratchFolder)>& work) {
    QTemporaryDir scratch;
    const QString name = QStringLiteral("bench.fresh");
    if (backend == BenchBackend::SQLite) {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            hostdb::openSqliteFolder(db, QDir(scratch.path()).filePath(QStringLiteral("banco")),
                                     {.create = true});
            work(db, scratch.path());
            hostdb::closeDatabase(db);
        }
        QSqlDatabase::removeDatabase(name);
        return;
    }
    const QString database = QStringLiteral("bench_%1").arg(QCoreApplication::applicationPid());
    const auto admin = [&](const QString& sql) {
        {
            QSqlDatabase db = openPostgres(name + QStringLiteral(".admin"), QStringLiteral("postgres"));
            QSqlQuery query(db);
            if (!query.exec(sql))
                throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
            db.close();
        }
        QSqlDatabase::removeDatabase(name + QStringLiteral(".admin"));
    };
    admin(QStringLiteral("CREATE DATABASE %1").arg(database));
    try {
        {
            QSqlDatabase db = openPostgres(name, database);
            hostdb::migratePostgres(db);
            work(db, scratch.path());
            db.close();
        }
        QSqlDatabase::removeDatabase(name);
    } catch (...) {
        QSqlDatabase::removeDatabase(name);
        admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
        throw;
    }
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(database));
}

int benchEachBackend(const char* name, const std::function<void(BenchBackend)>& bench) {
    try {
        for (BenchBackend backend : {BenchBackend::SQLite, BenchBackend::PostgreSQL}) {
            if (benchBackendAvailable(backend))
                bench(backend);
            else
                std::printf("%s %s: ZORVA_TEST_PG não definido, ignorado\n", name, benchBackendName(backend));
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", name, error.what());
        return 1;
    }
    return 0;
}

bool benchBackendAvailable(BenchBackend backend) {
    return backend == BenchBackend::SQLite || !qEnvironmentVariableIsEmpty("ZORVA_TEST_PG");
}

const char* benchBackendName(BenchBackend backend) {
    return backend == BenchBackend::SQLite ? "SQLite" : "PostgreSQL";
}

QSqlDatabase openBenchDatabase(BenchBackend backend, BenchSize size, const QString& connectionName) {
    if (backend == BenchBackend::SQLite) {
        const QString folder = sqliteFolder(size);
        const bool exists = QFileInfo::exists(QDir(folder).filePath(QStringLiteral("pronto")));
        if (!exists)
            QDir(folder).removeRecursively();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        hostdb::openSqliteFolder(db, folder, {.create = true});
        if (!exists) {
            generate(db, size, "SQLite");
            QFile marker(QDir(folder).filePath(QStringLiteral("pronto")));
            marker.open(QIODevice::WriteOnly);
        }
        return db;
    }
    const QString database = QStringLiteral("zorva_bench_") + key(size);
    bool exists = false;
    {
        QSqlDatabase admin =
            openPostgres(connectionName + QStringLiteral(".admin"), QStringLiteral("postgres"));
        QSqlQuery query(admin);
        query.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(database));
        exists = query.next();
        if (!exists && !query.exec(QStringLiteral("CREATE DATABASE %1").arg(database)))
            throw hostdb::Failure(query.lastError().text().toStdString());
        admin.close();
    }
    QSqlDatabase::removeDatabase(connectionName + QStringLiteral(".admin"));
    QSqlDatabase db = openPostgres(connectionName, database);
    if (!exists) {
        hostdb::migratePostgres(db);
        generate(db, size, "PostgreSQL");
    }
    return db;
}

void withLibraryOnBenchDatabase(BenchBackend backend, BenchSize size,
                                const std::function<void(TDatabase&)>& work) {
    const QString name = QStringLiteral("bench.library");
    {
        QSqlDatabase db = openBenchDatabase(backend, size, name);
        TDataModule_Library module;
        DataModule_Library = &module;
        module.Database1.adopt(db);
        const auto letGo = qScopeGuard([&] {
            module.Database1.release();
            DataModule_Library = nullptr;
            hostdb::closeDatabase(db);
        });
        work(module.Database1);
    }
    QSqlDatabase::removeDatabase(name);
}

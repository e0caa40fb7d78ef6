// Creates a host database (SQLite folder or PostgreSQL database), optionally filled with demo data.
#include "demodata.h"
#include "demopeers.h"
#include "hostdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlDatabase>
#include <QSqlError>
#include <cstdio>

// Exit status 2 means a wrong choice of database on the command line, 1 a failure while working,
// and 0 success.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Cria o banco de dados do sistema, com dados de demonstração."));
    parser.addHelpOption();
    const QCommandLineOption sqlite(QStringLiteral("sqlite"), QStringLiteral("Pasta do banco SQLite."),
                                    QStringLiteral("pasta"));
    const QCommandLineOption postgres(
        QStringLiteral("pg"),
        QStringLiteral("Conexão PostgreSQL: \"host=... port=... dbname=... user=...\"."),
        QStringLiteral("conexao"));
    const QCommandLineOption orders(QStringLiteral("demo"),
                                    QStringLiteral("Gera dados com este número de pedidos."),
                                    QStringLiteral("pedidos"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Semente dos dados gerados."),
                                  QStringLiteral("semente"), QStringLiteral("1"));
    const QCommandLineOption relayPort(
        QStringLiteral("relay-port"),
        QStringLiteral("Aponta as empresas para o relay de cadastro nesta porta."), QStringLiteral("porta"));
    const QCommandLineOption platform(QStringLiteral("platform"),
                                      QStringLiteral("Aponta o console de integração para esta plataforma."),
                                      QStringLiteral("url"));
    const QCommandLineOption exportRoot(QStringLiteral("export-root"),
                                        QStringLiteral("Pasta das pastas de remessa das empresas."),
                                        QStringLiteral("pasta"));
    parser.addOptions({sqlite, postgres, orders, seed, relayPort, platform, exportRoot});
    parser.process(app);
    // The two flags are equal when both or neither were given, and both cases are refused: exactly
    // one database must be named.
    if (parser.isSet(sqlite) == parser.isSet(postgres)) {
        std::fprintf(stderr, "hostdb-tool: informe --sqlite PASTA ou --pg CONEXAO\n");
        return 2;
    }
    try {
        // Kept inside the try block so that the handle is destroyed before removeDatabase drops
        // the connection at the end.
        QSqlDatabase db;
        if (parser.isSet(sqlite)) {
            db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("hostdb-tool"));
            // Creation is always allowed here, so no separate option is needed for a new folder.
            // The PostgreSQL branch instead connects to a database that must already accept
            // connections, and then migrates its schema.
            hostdb::openSqliteFolder(db, parser.value(sqlite), {.create = true});
        } else {
            db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("hostdb-tool"));
            hostdb::applyConnectionString(db, parser.value(postgres));
            if (!db.open())
                throw hostdb::Failure(db.lastError().text().toStdString());
            hostdb::migratePostgres(db);
        }
        std::printf("banco de dados pronto (versão %d do esquema)\n", hostdb::schemaVersion(db));
        // Without --demo the tool stops at the schema and generates no orders.
        if (parser.isSet(orders)) {
            QElapsedTimer timer;
            timer.start();
            // The seed is 1 unless --seed is given, so runs that leave it out pass the same value
            // to the generator. Text that is not a number turns into 0 for both fields.
            const hostdb::DemoSummary summary = hostdb::generateDemoData(
                db, {.orders = parser.value(orders).toInt(), .seed = parser.value(seed).toUInt()});
            // elapsed() counts milliseconds, so 2340 is printed as 2.3 s.
            std::printf("dados de demonstração: %s em %.1f s\n", qPrintable(summary.describe()),
                        double(timer.elapsed()) / 1000.0);
        }
        // One of the three options is enough to get here. Those left out are passed on as port 0
        // or empty text. The step follows the generation, so with --demo it works on the companies
        // just written, and without it on what the database already holds.
        if (parser.isSet(relayPort) || parser.isSet(platform) || parser.isSet(exportRoot)) {
            hostdb::pointDemoAtPeers(db, {.relayPort = parser.value(relayPort).toInt(),
                                          .platformUrl = parser.value(platform),
                                          .exportRoot = parser.value(exportRoot)});
            std::printf("serviços e pastas apontados\n");
        }
        // Closed before the success return, while db is still in scope; removeDatabase then finds
        // no handle left on the connection.
        hostdb::closeDatabase(db);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "hostdb-tool: %s\n", error.what());
        return 1;
    }
    QSqlDatabase::removeDatabase(QStringLiteral("hostdb-tool"));
    return 0;
}

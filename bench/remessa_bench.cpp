// Time of the PathFind remittance (customer, product and order files) of 1,000 and of 5,000 ticked orders of
// the demo database, against the time of the bare queries that feed it (each opened and read whole), on
// SQLite and, when ZORVA_TEST_PG names a cluster, on PostgreSQL. Target: the remittance within 1.5 times the
// queries.
#include "benchdatabase.h"
#include "datamodule.h"
#include "demodata.h"
#include "hostdb.h"
#include "lotearquivos.h"
#include "remessacliente.h"
#include "remessapedido.h"
#include "remessaproduto.h"
#include "remessaqueries.h"
#include "scripteddialogs.h"
#include "semprogresso.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "weighedorders.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <exception>
#include <functional>

namespace {

const int empresaPathFind = 3;

// Runs one statement directly on the Qt connection and throws on failure, with the SQL text placed
// before the driver's message. It serves the CREATE and DROP DATABASE commands of benchPostgres.
void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

// The best of five runs, in seconds: the machine is shared.
double melhorTempo(const std::function<void()>& trabalho) {
    // The start value is far above any real run, so the first run replaces it and std::min then
    // keeps the shortest.
    double melhor = 1e9;
    for (int vez = 0; vez < 5; ++vez) {
        QElapsedTimer timer;
        timer.start();
        trabalho();
        melhor = std::min(melhor, double(timer.nsecsElapsed()) / 1e9);
    }
    return melhor;
}

// Ticks the orders, times the bare queries, then times the remittance on the same query objects,
// and prints both times with their ratio. A missed target shows only in that line: it does not
// fail the bench.
void mede(const char* backend, QSqlDatabase& db, int pedidos) {
    TDataModule_Library module;
    // The ticking calls below take no connection, so the global module is set before them. It is
    // reset at the end because module lives only as long as this call.
    DataModule_Library = &module;
    module.Database1.adopt(db);
    TDatabase& database = module.Database1;
    const SqlDialect& dialect = database.dialect();

    // The operator's ticks: the first orders of the PathFind company that the remittance can read. An item
    // by weight without any weight to divide by fails the item query (shipped in bulk, the demo has some).
    db.transaction();
    // Every size runs on the same database, so list 1 is emptied first; otherwise the 5,000 run
    // would start with the ticks of the 1,000 run still in it.
    LimpaClausulaIn(1);
    QList<qlonglong> numeros = hostdb::weighedOrders(db, empresaPathFind);
    // The minimum keeps resize from padding the list with zeros. If 1,000 orders are asked for and
    // 800 are found, 800 are ticked, and the printed count is 800.
    numeros.resize(std::min<qsizetype>(numeros.size(), pedidos));
    for (qlonglong numero : numeros)
        InsereClausulaIn(1, numero);
    db.commit();

    ConsultaRemessa clientes = qryRemessaCliente(dialect);
    ConsultaRemessa produtos = qryRemessaProduto();
    ConsultaRemessa pedidosRemessa = qryRemessaPedido(dialect);
    ItensPedidoRemessa itens = qryRemessaItensPedido(dialect);
    int linhas = 0;
    // The baseline opens the three main queries for the company, then the items for the first
    // order listed.
    const double consultas = melhorTempo([&] {
        for (ConsultaRemessa* consulta : {&clientes, &produtos, &pedidosRemessa}) {
            consulta->bind(QStringLiteral("CODIGO_EMPRESA"), empresaPathFind);
            consulta->open(database);
        }
        // Assigned rather than added up, so the five runs leave the row count of one run. Item
        // rows are not included.
        linhas = clientes.recordCount() + produtos.recordCount() + pedidosRemessa.recordCount();
        itens.close();
        // Row 0 exists only when the order query returned something.
        if (pedidosRemessa.recordCount() > 0)
            itens.doPedido(database, empresaPathFind,
                           pedidosRemessa.valor(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
    });

    QTemporaryDir pasta;
    SemProgresso progress;
    ScriptedDialogs dialogs;
    // Each run builds a new batch over the same temporary folder, and the three generators fill it
    // before the batch is confirmed and announced.
    const double remessa = melhorTempo([&] {
        LoteArquivos lote(pasta.path());
        geraRemessaCliente(database, progress, lote, empresaPathFind, clientes);
        geraRemessaProduto(database, progress, lote, empresaPathFind, ModoProduto::Remessa, produtos);
        geraRemessaPedido(database, progress, lote, empresaPathFind, pedidosRemessa, itens);
        lote.confirmaSemRegistro();
        lote.anunciaSucesso();
    });
    // The ratio is remittance over queries: 0.300 s against 0.200 s gives 1.50, just within the
    // target.
    std::printf(
        "bench_remessa %-10s %5lld pedidos %7d linhas  consultas %6.3f s  remessa %6.3f s  razão %4.2f "
        "(meta <= 1,5)\n",
        backend, qlonglong(numeros.size()), linhas, consultas, remessa, remessa / consultas);
    for (const QString& texto : dialogs.texts()) {
        if (!texto.startsWith(QStringLiteral("Arquivos gerados")))
            std::printf("bench_remessa %-10s mensagem: %s\n", backend, qPrintable(texto));
    }
    std::fflush(stdout);
    DataModule_Library = nullptr;
}

// Registers a named connection for the length of the work, which must open it itself. The inner
// block destroys the QSqlDatabase handle before removeDatabase, since Qt warns about a connection
// still in use if a handle remains.
void comConexao(const QString& driver, const QString& nome,
                const std::function<void(QSqlDatabase&)>& trabalho) {
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(driver, nome);
        trabalho(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(nome);
}

// Every size of remittance on one database.
void medeCada(const char* backend, QSqlDatabase& db, const QList<int>& tamanhos) {
    for (const int pedidos : tamanhos)
        mede(backend, db, pedidos);
}

void benchSqlite(const hostdb::DemoOptions& options, const QList<int>& tamanhos) {
    // Declared before the connection, so the folder outlives it and is deleted only after the
    // database is closed.
    QTemporaryDir pasta;
    comConexao(QStringLiteral("QSQLITE"), QStringLiteral("bench.remessa.sqlite"), [&](QSqlDatabase& db) {
        hostdb::openSqliteFolder(db, pasta.path(), {.create = true});
        hostdb::generateDemoData(db, options);
        medeCada("SQLite", db, tamanhos);
    });
}

void benchPostgres(const QString& cluster, const hostdb::DemoOptions& options, const QList<int>& tamanhos) {
    // The process id in the name keeps simultaneous runs on one cluster apart.
    const QString banco = QStringLiteral("bench_remessa_%1").arg(QCoreApplication::applicationPid());
    const auto admin = [&](const QString& sql) {
        comConexao(QStringLiteral("QPSQL"), QStringLiteral("bench.remessa.admin"), [&](QSqlDatabase& db) {
            hostdb::applyConnectionString(db, cluster);
            // Set after the connection string so that this name prevails: PostgreSQL cannot drop
            // the database a session is connected to.
            db.setDatabaseName(QStringLiteral("postgres"));
            if (!db.open())
                throw hostdb::Failure(db.lastError().text().toStdString());
            exec(db, sql);
        });
    };
    admin(QStringLiteral("CREATE DATABASE %1").arg(banco));
    // Holds a failure so that the temporary database is dropped before the error goes on to main.
    std::exception_ptr falha;
    try {
        comConexao(QStringLiteral("QPSQL"), QStringLiteral("bench.remessa.pg"), [&](QSqlDatabase& db) {
            hostdb::applyConnectionString(db, cluster);
            db.setDatabaseName(banco);
            if (!db.open())
                throw hostdb::Failure(db.lastError().text().toStdString());
            // The new database has no tables of the host yet, so the migration must precede the
            // demo data.
            hostdb::migratePostgres(db);
            hostdb::generateDemoData(db, options);
            medeCada("PostgreSQL", db, tamanhos);
        });
    } catch (...) {
        falha = std::current_exception();
    }
    // FORCE ends sessions still connected to the database, which would otherwise make the drop
    // fail.
    admin(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(banco));
    if (falha)
        std::rethrow_exception(falha);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    const QCommandLineOption pedidos(
        QStringLiteral("remessa"), QStringLiteral("Pedidos marcados em cada remessa, separados por vírgula."),
        QStringLiteral("n,n"), QStringLiteral("1000,5000"));
    parser.addOption(pedidos);
    // scripts/bench hands every bench the same arguments: the ones meant for others are let through.
    parser.parse(app.arguments());
    QList<int> tamanhos;
    for (const QString& n : parser.value(pedidos).split(u',', Qt::SkipEmptyParts))
        tamanhos.append(n.toInt());
    // The PathFind company gets about 30% of the demo orders: enough for the largest remittance.
    const int maior = tamanhos.isEmpty() ? 0 : *std::max_element(tamanhos.cbegin(), tamanhos.cend());
    // Five times the largest size: 5,000 ticks need 25,000 orders, of which about 7,500 fall to
    // the PathFind company. The fixed seed is shared by both backends.
    const hostdb::DemoOptions options{.orders = maior * 5, .seed = 1};
    try {
        // SQLite runs first and needs no server; without a cluster the bench still ends with
        // success.
        benchSqlite(options, tamanhos);
        const QString cluster = qEnvironmentVariable("ZORVA_TEST_PG");
        if (cluster.isEmpty())
            std::printf("bench_remessa PostgreSQL: ZORVA_TEST_PG não definido, ignorado\n");
        else
            benchPostgres(cluster, options, tamanhos);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_remessa: %s\n", error.what());
        return 1;
    }
    return 0;
}

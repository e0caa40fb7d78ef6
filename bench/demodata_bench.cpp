// Time to generate the large demo database (200,000 orders, about a million items) on SQLite and, when
// ZORVA_TEST_PG names a cluster, on PostgreSQL.
#include "benchdatabase.h"
#include "demodata.h"
#include "hostdb.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <cstdio>

namespace {

void report(const char* backend, const hostdb::DemoSummary& summary, qint64 milliseconds) {
    std::printf("bench_demodata %-10s %8d pedidos %8d itens %8.1f s\n", backend, summary.orders,
                summary.items, double(milliseconds) / 1000.0);
    std::fflush(stdout);
}

void bench(BenchBackend backend, const hostdb::DemoOptions& options) {
    withFreshBenchDatabase(backend, [&](QSqlDatabase& db, const QString&) {
        QElapsedTimer timer;
        timer.start();
        const hostdb::DemoSummary summary = hostdb::generateDemoData(db, options);
        report(benchBackendName(backend), summary, timer.elapsed());
    });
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
        for (BenchBackend backend : {BenchBackend::SQLite, BenchBackend::PostgreSQL}) {
            if (benchBackendAvailable(backend))
                bench(backend, options);
            else
                std::printf("bench_demodata PostgreSQL: ZORVA_TEST_PG não definido, ignorado\n");
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "bench_demodata: %s\n", error.what());
        return 1;
    }
    return 0;
}

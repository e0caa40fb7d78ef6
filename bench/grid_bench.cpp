// The grid with 50,000 orders: loading the query into the row cache and the first paint (on SQLite and,
// when ZORVA_TEST_PG names a cluster, on PostgreSQL), then exporting the grid to .xlsx and .xls.
// Prints times and the peak memory of the process after each step.
#include "benchdatabase.h"
#include "database.h"
#include "exportagridexcel.h"
#include "gridview.h"
#include "hostdb.h"
#include "scripteddialogs.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <functional>
#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr int orders = 50000;

long peakMemoryMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

long currentMemoryMb() {
    long pages = 0;
    long resident = 0;
    if (FILE* statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(statm);
    }
    return resident * sysconf(_SC_PAGESIZE) / (1024 * 1024);
}

void report(const char* step, const QString& backend, qint64 milliseconds, const QString& extra = {}) {
    std::printf("bench_grid %-12s %-10s %7.3f s  memory %4ld MB  peak %4ld MB  %s\n", step,
                qPrintable(backend), double(milliseconds) / 1000.0, currentMemoryMb(), peakMemoryMb(),
                qPrintable(extra));
    std::fflush(stdout);
}

qint64 timed(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

void insertOrders(QSqlDatabase& db, bool sqlite) {
    const QString numbers =
        sqlite ? QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                "WHERE i < %1) SELECT %2 FROM n")
               : QStringLiteral("SELECT %2 FROM generate_series(1, %1) AS n(i)");
    const QString day = sqlite ? QStringLiteral("datetime('2024-01-01', '+' || (i % 365) || ' days')")
                               : QStringLiteral("TIMESTAMP '2024-01-01' + (i % 365) * INTERVAL '1 day'");
    const QString values =
        QStringLiteral(
            "i, 1, i, CASE WHEN i % 25 = 0 THEN 'C' ELSE 'P' END, 1, %1, %1, "
            "'Entregar no período da manhã, pedido ' || i, 8.5, 17.25, i % 997 + 1, i % 31 + 1, i * 1.25, "
            "CASE WHEN i % 3 = 0 THEN i / 40 END")
            .arg(day);
    exec(db, QStringLiteral(
                 "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, NUMERO_PEDIDO, SITUACAO, "
                 "FECHADO, DATA_EMISSAO, DATA_ENTREGA, OBSERVACAO, HORA_INICIAL, HORA_FINAL, CODIGO_CLIENTE, "
                 "CODIGO_REPRESENTANTE, VALOR, SEQUENCIAL_ROMANEIO) ") +
                 numbers.arg(orders).arg(values));
}

// A list as wide as the pending orders list: the order's columns and texts as its joins bring them.
const char* listSql =
    "SELECT P.*, 'Distribuidora São João ' || P.CODIGO_CLIENTE AS RAZAO_SOCIAL, "
    "'Mercado ' || P.CODIGO_CLIENTE AS NOME_FANTAZIA, 'Centro' AS BAIRRO, 'Goiânia' AS CIDADE, "
    "'Vendedor ' || P.CODIGO_REPRESENTANTE AS REPRESENTANTE, 'Região Norte' AS NOME, "
    "0 AS SELECIONADO FROM ZORVA_VEN.PEDIDO P ORDER BY P.SEQUENCIAL_PEDIDO";

QList<GridColumn> pendingColumns() {
    const auto column = [](const char* field, const char* caption, const char* format = "") {
        return GridColumn{.field = QString::fromLatin1(field),
                          .caption = QString::fromUtf8(caption),
                          .displayFormat = QString::fromLatin1(format)};
    };
    return {column("SELECIONADO", ""),
            column("SEQUENCIAL_PEDIDO", "Pedido"),
            column("SEQUENCIAL_ROMANEIO", "Romaneio"),
            column("RAZAO_SOCIAL", "Razão Social"),
            column("NOME_FANTAZIA", "Nome Fantasia"),
            column("BAIRRO", "Bairro"),
            column("CIDADE", "Cidade"),
            column("REPRESENTANTE", "Vendedor"),
            column("DATA_EMISSAO", "Emissão"),
            column("DATA_ENTREGA", "Entrega"),
            column("VALOR", "Peso", "##,##0.00"),
            column("NUMERO_PEDIDO", "Volumes", "##,##0"),
            column("NOME", "Região Venda")};
}

// Loads the list, paints the grid once and, when a folder is given, exports it in both formats.
void benchGrid(QSqlDatabase& db, const QString& backend, const QString& exportFolder) {
    TDatabase database;
    database.adopt(db);
    RowCacheModel rows(database);
    rows.setSql(QString::fromUtf8(listSql));
    const qint64 load = timed([&] { rows.open(); });
    report("load", backend, load, QStringLiteral("%1 rows").arg(rows.rowCount()));

    GridView grid;
    grid.resize(1280, 800);
    QImage image(grid.size(), QImage::Format_ARGB32);
    const qint64 paint = timed([&] {
        grid.setRows(&rows);
        grid.setColumns(pendingColumns());
        QPainter painter(&image);
        grid.render(&painter);
    });
    report("first paint", backend, paint);
    if (exportFolder.isEmpty())
        return;

    ScriptedDialogs dialogs;
    for (const char* name : {"pedidos.xlsx", "pedidos.xls"}) {
        const QString path = exportFolder + u'/' + QString::fromLatin1(name);
        dialogs.chooseFile(path);
        const qint64 elapsed = timed([&] { ExportaGridExcel(grid); });
        report(QFileInfo(path).suffix() == QLatin1String("xls") ? "export xls" : "export xlsx", backend,
               elapsed,
               QStringLiteral("%1 MB").arg(double(QFileInfo(path).size()) / (1024 * 1024), 0, 'f', 1));
    }
}

void bench(BenchBackend backend) {
    withFreshBenchDatabase(backend, [&](QSqlDatabase& db, const QString& scratch) {
        const bool sqlite = backend == BenchBackend::SQLite;
        insertOrders(db, sqlite);
        // The exports are timed once, from the SQLite rows.
        benchGrid(db, QString::fromUtf8(benchBackendName(backend)), sqlite ? scratch : QString());
    });
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    return benchEachBackend("bench_grid", bench);
}

// Opening the pending list of a 30-day window on the 200,000-order demo database, on each backend.
// Target: under one second; when it is slower the plan is printed so the cause can be seen.
#include "benchdatabase.h"
#include "listaspedidos.h"
#include "sqlquery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <cstdio>

namespace {

constexpr int orders = 200000;

// The plan with the parameters written in (a PostgreSQL EXPLAIN cannot be prepared); the values are the
// bench's own.
void printPlan(TDatabase& database, QString sql, const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        const QVariant value = database.dialect().toDatabase(it.value());
        const QString literal =
            value.metaType().id() == QMetaType::QString ? u'\'' + value.toString() + u'\'' : value.toString();
        sql.replace(u':' + it.key(), literal);
    }
    SqlQuery plan(database);
    plan.exec(
        (database.dialect().isSqlite() ? QStringLiteral("EXPLAIN QUERY PLAN ") : QStringLiteral("EXPLAIN ")) +
        sql);
    while (plan.next())
        std::printf("    %s\n", qPrintable(plan.value(plan.columnCount() - 1).toString()));
}

void bench(BenchBackend backend) {
    withLibraryOnBenchDatabase(backend, orders, [&](TDatabase& database) {
        const QDate today = QDate::currentDate();
        for (int company = 1; company <= 5; ++company) {
            const QString sql = sqlPedidosPendentes(database.dialect()).sql;
            const QVariantMap values = {
                {QStringLiteral("CODIGO_EMPRESA"), company},
                {QStringLiteral("DATA_INICIAL"), QDateTime(today.addDays(-30), QTime(0, 0))},
                {QStringLiteral("DATA_FINAL"), QDateTime(today, QTime(0, 0))}};
            QElapsedTimer timer;
            timer.start();
            SqlQuery query(database);
            query.prepare(sql);
            query.bindUsed(values);
            query.exec();
            int rows = 0;
            while (query.next())
                ++rows;
            const double seconds = double(timer.elapsed()) / 1000.0;
            std::printf("bench_listaspedidos %-10s empresa %d: %6d pedidos pendentes em %.3f s%s\n",
                        benchBackendName(backend), company, rows, seconds,
                        seconds < 1.0 ? "" : "  (acima de 1 s)");
            if (seconds >= 1.0)
                printPlan(database, sql, values);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchEachBackend("bench_listaspedidos", bench);
}

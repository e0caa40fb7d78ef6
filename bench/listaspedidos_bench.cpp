// Opening the pending, sent and inconsistent lists of a 30-day window, for companies 1 to 5, on the
// 200,000-order demo database and on the same database with 800,000 older orders (1,000,000 in all), on
// each backend. Both hold the same orders in the window, so the lists are the same: target, the larger
// database within 1.3 times the smaller one (a list costs what it lists, not what the table holds). Over
// the target, the plans of the larger database are printed so the cause can be seen.
#include "benchdatabase.h"
#include "listaspedidos.h"
#include "sqlquery.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <functional>

namespace {

constexpr BenchSize atual{.orders = 200000};
constexpr BenchSize comHistorico{.orders = 200000, .historyOrders = 800000};
constexpr double meta = 1.3;

struct Lista {
    const char* nome;
    ListQuery (*consulta)(const SqlDialect&);
};
const Lista listas[] = {{"pendentes", sqlPedidosPendentes},
                        {"enviados", sqlPedidosEnviados},
                        {"inconsistentes", sqlPedidosInconsistentes}};

struct Medida {
    double segundos = 1e9; // the best of three runs over the five companies
    int linhas = 0;
};

// The last day the demo issued orders on (the day it was made): the window ends there, so that databases
// made on different days list alike.
QDate ultimoDia(TDatabase& database) {
    SqlQuery ultimo(database);
    ultimo.exec(QStringLiteral("SELECT MAX(DATA_EMISSAO) FROM ZORVA_VEN.PEDIDO"));
    ultimo.next();
    return ultimo.value(0).toDateTime().date();
}

// The window's parameters: the 30 days up to that day.
QVariantMap parametros(const QDate& dia, int empresa) {
    return {{QStringLiteral("CODIGO_EMPRESA"), empresa},
            {QStringLiteral("DATA_INICIAL"), QDateTime(dia.addDays(-30), QTime(0, 0))},
            {QStringLiteral("DATA_FINAL"), QDateTime(dia, QTime(0, 0))}};
}

int abre(TDatabase& database, const QString& sql, const QVariantMap& valores) {
    SqlQuery query(database);
    query.prepare(sql);
    query.bindUsed(valores);
    query.exec();
    int linhas = 0;
    while (query.next())
        ++linhas;
    return linhas;
}

Medida mede(TDatabase& database, const Lista& lista) {
    const QString sql = lista.consulta(database.dialect()).sql;
    const QDate dia = ultimoDia(database);
    QList<QVariantMap> valores;
    for (int empresa = 1; empresa <= 5; ++empresa)
        valores.append(parametros(dia, empresa));
    Medida medida;
    for (int vez = 0; vez < 3; ++vez) {
        QElapsedTimer timer;
        timer.start();
        int linhas = 0;
        for (const QVariantMap& v : std::as_const(valores))
            linhas += abre(database, sql, v);
        medida.segundos = std::min(medida.segundos, double(timer.nsecsElapsed()) / 1e9);
        medida.linhas = linhas;
    }
    return medida;
}

// The plan with the parameters written in (a PostgreSQL EXPLAIN cannot be prepared).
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
    Medida antes[std::size(listas)];
    withLibraryOnBenchDatabase(backend, atual, [&](TDatabase& database) {
        for (std::size_t i = 0; i < std::size(listas); ++i)
            antes[i] = mede(database, listas[i]);
    });
    withLibraryOnBenchDatabase(backend, comHistorico, [&](TDatabase& database) {
        for (std::size_t i = 0; i < std::size(listas); ++i) {
            const Medida depois = mede(database, listas[i]);
            const double razao = depois.segundos / antes[i].segundos;
            std::printf(
                "bench_listaspedidos %-10s %-14s 200 mil: %6d pedidos em %6.3f s  1 milhão: %6d pedidos "
                "em %6.3f s  razão %4.2f (meta <= %.1f)%s\n",
                benchBackendName(backend), listas[i].nome, antes[i].linhas, antes[i].segundos, depois.linhas,
                depois.segundos, razao, meta,
                antes[i].linhas == depois.linhas ? "" : "  (listas diferentes)");
            std::fflush(stdout);
            if (razao > meta)
                printPlan(database, listas[i].consulta(database.dialect()).sql,
                          parametros(ultimoDia(database), 3));
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    return benchEachBackend("bench_listaspedidos", bench);
}

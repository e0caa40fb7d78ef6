#include "demodata.h"

#include "demodatasteps.h"
#include "demodatawriter.h"
#include "hostdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hostdb {

QString DemoSummary::describe() const {
    return QStringLiteral("%1 empresas, %2 clientes, %3 produtos, %4 pedidos, %5 itens, %6 veículos")
        .arg(companies)
        .arg(customers)
        .arg(products)
        .arg(orders)
        .arg(items)
        .arg(vehicles);
}

DemoSummary generateDemoData(QSqlDatabase& db, const DemoOptions& options) {
    demo::Context context{db, demo::DemoRandom(options.seed),
                          options.today.isValid() ? options.today : QDate::currentDate()};
    // About twenty orders per customer and a few hundred products, as in a regional distributor.
    const int customerCount = qMax(60, options.orders / 20);
    const int productCount = qBound(80, options.orders / 300, 600);
    if (!db.transaction())
        throw Failure(("falha ao iniciar a transação: " + db.lastError().text()).toStdString());
    DemoSummary summary;
    demo::OrderCounts orders;
    try {
        demo::writeSettings(context);
        const std::vector<demo::Customer> customers = demo::writeCustomers(context, customerCount);
        const std::vector<demo::Product> products = demo::writeProducts(context, productCount);
        summary.vehicles = demo::writeFleet(context);
        orders = demo::writeOrders(context, customers, products, options.orders, options.historyOrders);
        if (!db.commit())
            throw Failure(
                ("falha ao gravar os dados de demonstração: " + db.lastError().text()).toStdString());
    } catch (...) {
        db.rollback();
        throw;
    }
    // Fresh statistics, so that the first lists on a large database are planned well.
    QSqlQuery analyze(db);
    if (!analyze.exec(QStringLiteral("ANALYZE")))
        throw Failure(("falha ao atualizar as estatísticas: " + analyze.lastError().text()).toStdString());
    // The library draws the keys of the sent orders from this sequence; the demo took the first ones.
    if (orders.sent > 0)
        demo::advanceSequence(db, QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO"), orders.sent);
    if (orders.manifests > 0)
        demo::advanceSequence(db, QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"), orders.manifests);
    summary.companies = demo::companies;
    summary.customers = customerCount;
    summary.products = productCount;
    summary.orders = orders.orders;
    summary.items = orders.items;
    summary.manifests = orders.manifests;
    return summary;
}

} // namespace hostdb

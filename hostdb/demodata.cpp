#include "demodata.h"

namespace hostdb {

QString DemoSummary::describe() const {
    return QStringLiteral("%1 empresas, %2 clientes, %3 produtos, %4 pedidos, %5 itens, %6 veículos")
        .arg(companies).arg(customers).arg(products).arg(orders).arg(items).arg(vehicles);
}

DemoSummary generateDemoData(QSqlDatabase&, const DemoOptions&) { return {}; }

} // namespace hostdb

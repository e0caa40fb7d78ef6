#include "weighedorders.h"

#include "hostdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hostdb {

QList<qlonglong> weighedOrders(QSqlDatabase& db, int company) {
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral(
            "SELECT p.SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO p WHERE p.CODIGO_EMPRESA = ? "
            "AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO i JOIN ZORVA_VEN.PRODUTO pr "
            "ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO WHERE i.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO "
            "AND COALESCE(i.TIPO_UNIDADE_MEDIDA, ' ') <> 'U' "
            "AND COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO, 0) = 0) "
            "ORDER BY p.SEQUENCIAL_PEDIDO")))
        throw Failure(query.lastError().text().toStdString());
    query.addBindValue(company);
    if (!query.exec())
        throw Failure(query.lastError().text().toStdString());
    QList<qlonglong> orders;
    while (query.next())
        orders.append(query.value(0).toLongLong());
    return orders;
}

} // namespace hostdb

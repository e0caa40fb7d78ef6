#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class TDatabase;

// What the order hand-over reads of one order of the company.

// The order, its customer (the shipping customer when it has one), the customer's type and the delivery
// place: the columns of Q_Pedido, upper-cased, with the address, district, postal code and phone as the
// platform takes them. None when the company has no such order.
std::optional<QVariantMap> Q_Pedido(TDatabase& database, int codigoEmpresa, qint64 sequencialPedido);

// The order's items in their order, each with its product and the Ravex ids of item, order and product.
QList<QVariantMap> Q_ItemPedido(TDatabase& database, int codigoEmpresa, qint64 sequencialPedido);

// The order's gross weight over all its items, with two decimals and "." ("12.50").
QString pesoBrutoPedido(TDatabase& database, qint64 sequencialPedido);

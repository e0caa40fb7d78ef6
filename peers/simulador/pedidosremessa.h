#pragma once

#include "planorotas.h"

#include <QList>
#include <QString>

// The orders of one order file of a remittance, in file order, with their customer's code but not yet its
// address (that comes from the customer files). Each throws std::runtime_error naming the file and the line
// of the first malformed line.

// The generic router's order list (PED...txt): weight and units, no value.
QList<PedidoRecebido> leListaPedidos(const QString& caminho);
// PathFind's REMESSA_PEDIDO: an order and its items per line; weight and boxes summed over the items.
QList<PedidoRecebido> leRemessaPedido(const QString& caminho);
// Roadnet's Pedido file (";"-separated): weight and units, no value.
QList<PedidoRecebido> lePedidoRoadnet(const QString& caminho);

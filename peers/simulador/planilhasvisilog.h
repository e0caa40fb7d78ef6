#pragma once

#include "clientesremessa.h"
#include "planorotas.h"

#include <QList>
#include <QString>

// Visilog's sheets, found by their column titles in the first row. Each throws std::runtime_error naming
// the file (and the row) when the sheet is not the one expected or a cell holds the wrong kind of value.

// "Pedidos_xls": one order per row, with its own address (the customer sheet lists only the customers new
// to the router or asked for again).
QList<PedidoRecebido> lePlanilhaPedidos(const QString& caminho);
// "Clientes_xls".
void lePlanilhaClientes(const QString& caminho, ClientesLidos& clientes);

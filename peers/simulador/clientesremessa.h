#pragma once

#include "planorotas.h"

#include <QHash>
#include <QString>

// A customer as a remittance's customer file describes it, by its code without padding: its name and
// address in the customer fields of an order (the others stay unset). A file read later replaces what an
// earlier one said.
using ClientesLidos = QHash<QString, PedidoRecebido>;

// REMESSA_CLIENTE, fixed width: the PathFind file and its Roadnet variant (coordinates with a decimal comma).
void leRemessaCliente(const QString& caminho, ClientesLidos& clientes);
// The generic router's customer list (CLI...txt).
void leListaClientes(const QString& caminho, ClientesLidos& clientes);

// Gives the order its customer's name and address, when a customer file had the customer.
void aplicaCliente(PedidoRecebido& pedido, const ClientesLidos& clientes);

#pragma once

#include <QtGlobal>

class TDatabase;

// Records that the order was handed over to the platform: its PEDIDO_INTEGRACAO row in situation "E"
// (added as a billed order sent by "API" when it has none; one in another situation is set to "E").
void registraPedidoIntegracao(TDatabase& database, qint64 sequencialPedido);

#pragma once

#include "planorotas.h"
#include "plataformamonitoramento.h"

#include <QList>

// The orders the monitoring platform received, read from the requests it recorded: the order bodies
// ("numero", "pesoBruto", "valorPedido", "pontoReferenciaId"), their items ("quantidade", summed as the
// order's units, sent to an address holding the id the platform gave the order) and the reference points
// (the customers: "codigo", "nome", "endereco", "bairro", "cep"; the platform's answer gives their id).
// One per order number, in the order first sent, as last sent; the items counted are those sent under the
// order's latest id. An order whose reference point was not sent among the requests keeps the platform's
// id as its customer code and no address. Bodies that are no JSON object (a login's form) are not read.
// Throws std::runtime_error naming the request for an order, item or customer body whose number is not a
// number.
QList<PedidoRecebido> lePedidosPlataforma(const QList<RequisicaoRecebida>& requisicoes);

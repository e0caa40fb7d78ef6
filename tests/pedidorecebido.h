#pragma once

#include "planorotas.h"

// An order of Mato Grosso as a router reads it from the remittance: its number, city, neighbourhood,
// weight and, when given, where it is.
inline PedidoRecebido pedidoRecebido(const QString& numero, const QString& cidade, const QString& bairro,
                                     double pesoKg, std::optional<double> latitude = {},
                                     std::optional<double> longitude = {}, const QString& cep = {}) {
    PedidoRecebido recebido;
    recebido.pedido = numero;
    recebido.cliente = u'C' + numero;
    recebido.nomeCliente = QStringLiteral("Cliente ") + numero;
    recebido.cidade = cidade;
    recebido.estado = QStringLiteral("MT");
    recebido.bairro = bairro;
    recebido.pesoKg = pesoKg;
    recebido.latitude = latitude;
    recebido.longitude = longitude;
    recebido.cep = cep;
    return recebido;
}

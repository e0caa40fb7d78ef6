#pragma once

#include "planorotas.h"

#include <QStringList>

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

// An order as one comparable line: every field the planner reads.
inline QString descreve(const PedidoRecebido& p) {
    const auto coordenada = [](const std::optional<double>& valor) {
        return valor ? QString::number(*valor, 'f', 6) : QStringLiteral("-");
    };
    return QStringList{p.pedido,
                       p.cliente,
                       p.nomeCliente,
                       p.endereco,
                       p.bairro,
                       p.cidade,
                       p.estado,
                       p.cep,
                       coordenada(p.latitude),
                       coordenada(p.longitude),
                       QString::number(p.pesoKg, 'f', 3),
                       QString::number(p.volume, 'f', 3),
                       QString::number(p.valor, 'f', 2)}
        .join(u'|');
}

inline QStringList descreve(const QList<PedidoRecebido>& pedidos) {
    QStringList linhas;
    for (const PedidoRecebido& pedido : pedidos)
        linhas << descreve(pedido);
    return linhas;
}

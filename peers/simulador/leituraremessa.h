#pragma once

#include "planorotas.h"
#include "plataformamonitoramento.h"

#include <QList>
#include <QString>
#include <QStringList>

// The orders of a remittance waiting in its folder, and the files they came from.
struct RemessaLida {
    QList<PedidoRecebido> pedidos;
    QStringList arquivos;
};

RemessaLida leRemessa(int layout, const QString& pasta);
void arquivaRemessa(const RemessaLida& remessa, const QString& pasta);
QList<PedidoRecebido> lePedidosPlataforma(const QList<RequisicaoRecebida>& requisicoes);
QList<VeiculoRoteirizavel> leVeiculos(const QString& arquivoRemessaVeiculo);

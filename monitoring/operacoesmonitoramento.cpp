/*
 * Runs the complete operations: sending an order with everything it depends on, sending a vehicle,
 * and fetching routes. Each starts with preparaOperacao and goes no further if it fails. The order
 * send works from dependency to dependent, and its steps communicate through the database: one
 * step stores an id, and the next reads it by loading the order or its items again. Records that
 * already have an id are skipped, so a repeated run continues with what is still lacking one.
 */
#include "operacoesmonitoramento.h"

#include "dadospedido.h"
#include "dadosveiculo.h"
#include "pedidointegracaoravex.h"
#include "recursosravex.h"
#include "rotasravex.h"
#include "trocamonitoramento.h"

#include <QSet>

namespace {

// The parameters are checked first and authentication is not tried when they are refused. Either
// failure returns false and ends the operation quietly, while a layout other than "X" raises
// Error.
bool preparaOperacao(TrocaMonitoramento& troca) {
    if (!troca.ValidaParametrizacao(troca.letra()) ||
        !troca.Autenticacao(troca.vIdApi, QStringLiteral("Authenticate")))
        return false;
    if (troca.letra() != QLatin1String("X"))
        throw Error(QStringLiteral("Atenção! Esta operação só é feita com a plataforma Ravex (layout de "
                                   "integração \"X\")."));
    return true;
}

// The order as the platform must see it; a failure of the order send when the company has no such order.
std::optional<QVariantMap> abrePedido(TrocaMonitoramento& troca) {
    std::optional<QVariantMap> pedido =
        Q_Pedido(troca.database(), troca.vCodigoEmpresa, qint64(troca.vSequencialPedido));
    // The request is never sent; it only gives registraFalha the resource and the message texts.
    // Status 999 is set here, not received from the platform.
    if (!pedido) {
        Requisicao envio{.recurso = QStringLiteral("enviarPedido"),
                         .pendente = QStringLiteral("Envio de Pedido Pendente"),
                         .prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Pedido - "),
                         .fimFalha = QStringLiteral(", verique no console de integração")};
        troca.registraFalha(envio, {.status = 999,
                                    .texto = QStringLiteral("pedido %1 não encontrado na empresa %2")
                                                 .arg(qint64(troca.vSequencialPedido))
                                                 .arg(troca.vCodigoEmpresa)});
    }
    return pedido;
}

// A null, a blank text and a column absent from the row all count as no id.
bool semId(const QVariantMap& linha, const char* coluna) {
    return linha.value(QString::fromLatin1(coluna)).toString().trimmed().isEmpty();
}

} // namespace

void OperacaoEnviaPedido(TrocaMonitoramento& troca) {
    if (!preparaOperacao(troca))
        return;
    std::optional<QVariantMap> pedido = abrePedido(troca);
    if (!pedido)
        return;
    // The customer and its type are placed on `troca` before the sends that follow, which receive
    // the same object.
    troca.vCodigoCliente = pedido->value(QStringLiteral("CODIGO_CLIENTE")).toDouble();
    troca.vSequencialTipoCliente = pedido->value(QStringLiteral("SEQUENCIAL_TIPO_CLIENTE")).toDouble();
    if (semId(*pedido, "GRUPOREFERENCIAID") && !enviarGrupoReferencia(troca, *pedido))
        return;

    // Loaded again so that PONTOREFERENCIAID and the group's id are read as they stand after the
    // group step; the old map still has the group's id empty.
    if (pedido = abrePedido(troca); !pedido)
        return;
    if (semId(*pedido, "PONTOREFERENCIAID") && !enviarPontoReferencia(troca, *pedido))
        return;

    // A product on several items is sent once.
    QSet<QString> produtosEnviados;
    for (const QVariantMap& item :
         Q_ItemPedido(troca.database(), troca.vCodigoEmpresa, qint64(troca.vSequencialPedido))) {
        const QString produto = item.value(QStringLiteral("SEQUENCIAL_PRODUTO")).toString();
        troca.vSequencialProduto = produto.toDouble();
        // The item list was read before any product was sent, so a second item with the same
        // product still shows no id. With products 7, 7, 9, all without ids, 7 is sent once and
        // then 9.
        if (!semId(item, "PROD_INTEGRACAO_RAVEX") || produtosEnviados.contains(produto))
            continue;
        if (enviarProdutos(troca, item).isEmpty())
            return;
        produtosEnviados.insert(produto);
    }

    // Another fresh read, so the order is sent with the ids the customer steps may have stored.
    if (pedido = abrePedido(troca); !pedido)
        return;
    if (semId(*pedido, "PED_INTEGRACAO_RAVEX") && !enviarPedido(troca, *pedido))
        return;

    // The items are read a second time because the earlier rows lack the order's id and those of
    // products just sent, and both are passed with each item.
    for (const QVariantMap& item :
         Q_ItemPedido(troca.database(), troca.vCodigoEmpresa, qint64(troca.vSequencialPedido))) {
        troca.vSequencialItemPedido = item.value(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).toDouble();
        if (semId(item, "ITEM_INTEGRACAO_RAVEX") &&
            !enviarItensPedido(troca, item, item.value(QStringLiteral("PED_INTEGRACAO_RAVEX")).toString(),
                               item.value(QStringLiteral("PROD_INTEGRACAO_RAVEX")).toString()))
            return;
    }
    // Reached only when no step above returned early, so the order is registered as integrated
    // after its last item.
    registraPedidoIntegracao(troca.database(), qint64(troca.vSequencialPedido));
    troca.exibirLog(QStringLiteral("Pedido integrado com sucesso..."), CorLog::Sucesso);
}

void OperacaoEnviaCarga(TrocaMonitoramento& troca, const QString& codigoTexto) {
    if (!preparaOperacao(troca))
        return;
    bool numero = false;
    // The whole trimmed text must be a number: " 15 " is accepted, while "15a" and an empty text
    // raise Error before the database is read.
    const qint64 codigoEquipamento = codigoTexto.trimmed().toLongLong(&numero);
    if (!numero)
        throw Error(QStringLiteral("Código de equipamento inválido: \"%1\".").arg(codigoTexto));
    const std::optional<QVariantMap> veiculo = Q_Veiculo(troca.database(), codigoEquipamento);
    if (!veiculo) {
        Requisicao envio{.recurso = QStringLiteral("enviarVeiculo"),
                         .pendente = QStringLiteral("Envio de Veículo Pendente"),
                         .prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Veículo - ")};
        troca.registraFalha(
            envio,
            {.status = 999,
             .texto =
                 QStringLiteral("veículo %1 não encontrado ou sem tipo de frota").arg(codigoEquipamento)});
        return;
    }
    QString idTipoVeiculo = veiculo->value(QStringLiteral("TIPOVEICULOID")).toString().trimmed();
    // A fleet type without an id is sent first, because the vehicle send below takes the type's id
    // as an argument.
    if (idTipoVeiculo.isEmpty())
        idTipoVeiculo = enviarTipoVeiculo(troca, *veiculo);
    // Cleared before the lookup, so an answer from an earlier operation on the same `troca` cannot
    // decide the check below. For an owner without CNPJ_CPF the lookup is skipped and it stays
    // false.
    troca.vExisteTransportadora = false;
    if (!semId(*veiculo, "CNPJ_CPF")) {
        localizarTransportadora(troca, *veiculo);
        troca.exibirLog(QStringLiteral("Transportadora não localizada"), CorLog::Destaque);
    }
    if (!troca.vExisteTransportadora && semId(*veiculo, "EQUIPAMENTOID"))
        enviarVeiculoRavex(troca, *veiculo, idTipoVeiculo);
}

void OperacaoRoteirizadorRetorno(TrocaMonitoramento& troca) {
    if (preparaOperacao(troca))
        obterRotas(troca);
}

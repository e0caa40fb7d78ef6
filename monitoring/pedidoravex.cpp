/*
 * Fills in the requests that send an order and its items, and hands them to enviaRavex, which
 * makes the exchange and returns the id the platform gave. The order goes first, since an item's
 * address carries the order's platform id. In both functions an empty id means failure and becomes
 * false, leaving the caller to decide whether to go on. The record keys come from the shared
 * exchange object rather than from the row passed in.
 */
#include "dadospedido.h"
#include "envioravex.h"
#include "recursosravex.h"
#include "valoresjson.h"

bool enviarPedido(TrocaMonitoramento& troca, const QVariantMap& pedido) {
    // The weight and the key of the update below use troca.vSequencialPedido, while the number
    // sent comes from the row, so both must refer to the same order when this is called.
    const QString peso = pesoBrutoPedido(troca.database(), qint64(troca.vSequencialPedido));
    EnvioRavex envio;
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarPedido");
    r.progresso = QStringLiteral("Enviando Pedido");
    r.corpo["numero"] = textoCampo(pedido.value(QStringLiteral("SEQUENCIAL_PEDIDO")));
    r.corpo["estimativaEntrega"] = dataIso(pedido.value(QStringLiteral("DATA_ENTREGA")));
    r.corpo["dataPedido"] = dataIso(pedido.value(QStringLiteral("DATA_EMISSAO")));
    // A single gross weight is known for the order, so it is sent as the net weight too.
    r.corpo["pesoBruto"] = peso.toStdString();
    r.corpo["pesoLiquido"] = peso.toStdString();
    r.corpo["valorPedido"] = decimalCampo(pedido.value(QStringLiteral("VALOR")));
    r.corpo["observacoes"] = textoCampo(pedido.value(QStringLiteral("OBSERVACAO")));
    r.corpo["unidadeId"] = troca.parametros.idEmpresaRavex.toStdString();
    r.corpo["pontoReferenciaId"] = textoCampo(pedido.value(QStringLiteral("PONTOREFERENCIAID")));
    r.pendente = QStringLiteral("Envio de Pedido Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Pedido - ");
    r.fimFalha = QStringLiteral(", verique no console de integração");
    envio.gravacaoId = QStringLiteral(
        " update zorva_ven.pedido set id_integracao_ravex = :id where sequencial_pedido = :chave");
    envio.chaveRegistro = troca.vSequencialPedido;
    envio.identificadorLog = QStringLiteral("Confirmação de Envio do Pedido Concluído");
    // A failed order returns an empty id here instead of stopping the operation.
    envio.abortaSeFalhar = false;
    return !enviaRavex(troca, envio).isEmpty();
}

bool enviarItensPedido(TrocaMonitoramento& troca, const QVariantMap& item, const QString& idPedido,
                       const QString& idProduto) {
    const QString numeroItem = item.value(QStringLiteral("SEQUENCIAL_ITEM_PEDIDO")).toString();
    EnvioRavex envio;
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarItensPedido");
    r.progresso = QStringLiteral("Enviando Item: ") + numeroItem;
    // requisita replaces this marker in the address configured on the console with the
    // percent-encoded id.
    r.substituicoes = {{QStringLiteral(":id_pedido"), idPedido}};
    r.corpo["quantidade"] = decimalCampo(item.value(QStringLiteral("QUANTIDADE")));
    r.corpo["valorUnitario"] = decimalCampo(item.value(QStringLiteral("VALOR_UNITARIO")));
    r.corpo["produtoId"] = idProduto.toStdString();
    r.pendente = QStringLiteral("Envio de Itens do Pedido Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio de Itens do Pedido - ");
    envio.gravacaoId = QStringLiteral(
        " update zorva_ven.item_pedido set id_integracao_ravex = :id where sequencial_item_pedido = :chave");
    // The caller sets vSequencialItemPedido to this row's item before the call; otherwise the
    // platform's id would be written on another item.
    envio.chaveRegistro = troca.vSequencialItemPedido;
    envio.mensagemSucesso = QStringLiteral("Itens do Pedido: %1 enviado com sucesso...").arg(numeroItem);
    envio.identificadorLog = QStringLiteral("Confirmação de Envio de Itens do Pedido Concluído");
    envio.chaveLog = numeroItem;
    envio.abortaSeFalhar = false;
    return !enviaRavex(troca, envio).isEmpty();
}

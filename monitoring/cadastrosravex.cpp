/*
 * Sends the master records an order depends on to Ravex: the client type, the client as a
 * reference point, and the products. Each function fills an EnvioRavex with the JSON body, the
 * texts for progress, failure and log, and the SQL that stores the platform's id in the local
 * record, then leaves the sending to enviaRavex. An empty text from enviaRavex means that no id
 * was obtained. The record keys come from the fields of troca, the contents from the row passed
 * in, so the caller must set both for the same record.
 */
#include "envioravex.h"
#include "recursosravex.h"
#include "valoresjson.h"

namespace {

// A column missing from the row gives an invalid QVariant rather than an error, so a misspelt name
// goes unnoticed here.
QVariant campo(const QVariantMap& linha, const char* nome) {
    return linha.value(QString::fromLatin1(nome));
}

} // namespace

bool enviarGrupoReferencia(TrocaMonitoramento& troca, const QVariantMap& pedido) {
    EnvioRavex envio;
    envio.requisicao.recurso = QStringLiteral("enviarGrupoReferencia");
    envio.requisicao.progresso = QStringLiteral("Enviando Tipo de Cliente...");
    envio.requisicao.corpo["nome"] = textoCampo(campo(pedido, "DESCRICAO_TIPO_CLIENTE"));
    envio.requisicao.pendente = QStringLiteral("Envio de Grupo de Referência Pendente");
    envio.requisicao.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Grupo de Referência - ");
    // The update has two parameters, :id and :chave. chaveRegistro must therefore hold the key of
    // this same table, here the client type and not the client.
    envio.gravacaoId = QStringLiteral(" update zorva_fin.tipo_cliente set id_integracao_ravex = :id where "
                                      "sequencial_tipo_cliente = :chave");
    envio.chaveRegistro = troca.vSequencialTipoCliente;
    // Of the three sends, only this one sets semChave, since a client may have no type.
    envio.semChave = QStringLiteral("o cliente %1 não tem tipo de cliente").arg(qint64(troca.vCodigoCliente));
    envio.mensagemSucesso = QStringLiteral("Tipo de Cliente enviado com sucesso...");
    envio.identificadorLog = QStringLiteral("Confirmação de Envio do Grupo de Referência Concluído");
    // The type's id as the order data held it before the send: none.
    envio.chaveLog = campo(pedido, "GRUPOREFERENCIAID").toString();
    return !enviaRavex(troca, envio).isEmpty();
}

bool enviarPontoReferencia(TrocaMonitoramento& troca, const QVariantMap& pedido) {
    EnvioRavex envio;
    // A reference, not a copy: what is filled through r ends up in the envio that is sent.
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarPontoReferencia");
    r.progresso = QStringLiteral("Enviando Ponto de Referencia...");
    r.corpo["codigo"] = textoCampo(campo(pedido, "CODIGO_CLIENTE"));
    r.corpo["tipoPessoa"] = "F";
    r.corpo["cnPjCpf"] = textoCampo(campo(pedido, "CGC"));
    r.corpo["numeroIdentificacao"] = textoCampo(campo(pedido, "INSCRICAO_ESTADUAL"));
    r.corpo["nome"] = textoCampo(campo(pedido, "RAZAO_SOCIAL"));
    r.corpo["telefone"] = textoCampo(campo(pedido, "TELEFONE"));
    r.corpo["email"] = textoCampo(campo(pedido, "E_MAIL"));
    r.corpo["contato"] = textoCampo(campo(pedido, "E_MAIL"));
    r.corpo["endereco"] = textoCampo(campo(pedido, "ENDERECO"));
    r.corpo["complemento"] = "";
    r.corpo["bairro"] = textoCampo(campo(pedido, "BAIRRO"));
    r.corpo["cep"] = textoCampo(campo(pedido, "CEP"));
    // The coordinates do not come from the order; these constants are sent as text, not as
    // numbers.
    r.corpo["latitude"] = "0";
    r.corpo["longitude"] = "0";
    // enviarGrupoReferencia cannot write to its row and returns only a bool, so the id of a type
    // it has just sent is here only if the caller put it into pedido.
    r.corpo["grupoReferenciaId"] = textoCampo(campo(pedido, "GRUPOREFERENCIAID"));
    r.pendente = QStringLiteral("Envio de Ponto de Referência Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Ponto de Referência - ");
    envio.gravacaoId = QStringLiteral(
        " update zorva_fin.cliente set id_integracao_ravex = :id where codigo_cliente = :chave");
    envio.chaveRegistro = troca.vCodigoCliente;
    envio.mensagemSucesso = QStringLiteral("Ponto de Referência enviado com sucesso...");
    envio.identificadorLog = QStringLiteral("Envio de Ponto de Referência Concluído");
    return !enviaRavex(troca, envio).isEmpty();
}

QString enviarProdutos(TrocaMonitoramento& troca, const QVariantMap& item) {
    const QString produto = campo(item, "CODIGO_PRODUTO").toString();
    EnvioRavex envio;
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarProdutos");
    r.progresso = QStringLiteral("Enviando Produto: ") + produto;
    r.corpo["codigo"] = produto.toStdString();
    r.corpo["descricao"] = textoCampo(campo(item, "DESCRICAO"));
    r.corpo["unidade"] = textoCampo(campo(item, "UNIDADE_MEDIDA_INDEA"));
    // The weights go through decimalCampo, unlike the other members, which are sent as text.
    r.corpo["pesoLiquido"] = decimalCampo(campo(item, "PESO_LIQUIDO"));
    r.corpo["pesoBruto"] = decimalCampo(campo(item, "PESO_BRUTO"));
    r.pendente = QStringLiteral("Envio de Produto Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Produto - ");
    envio.gravacaoId = QStringLiteral(
        " update zorva_ven.produto set id_integracao_ravex = :id where sequencial_produto = :chave");
    envio.chaveRegistro = troca.vSequencialProduto;
    envio.mensagemSucesso = QStringLiteral("Produto: %1 enviado com sucesso!").arg(produto);
    envio.identificadorLog = QStringLiteral("Envio de Produto Concluído");
    envio.chaveLog = produto;
    // Only the product send switches this off; the other two keep the default of EnvioRavex.
    envio.abortaSeFalhar = false;
    // Returns the text itself, where the two functions above reduce it to whether it is empty. The
    // caller must test for empty to notice a failed product.
    return enviaRavex(troca, envio);
}

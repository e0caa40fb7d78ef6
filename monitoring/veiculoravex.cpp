/*
 * Registers a vehicle's type, looks up its carrier and registers the vehicle itself on the
 * platform, all from one database row passed as a map of column names. The two registrations only
 * fill an EnvioRavex and leave the exchange to enviaRavex(). The type's platform id must be known
 * before the vehicle is sent, because enviarVeiculoRavex() takes it as a parameter. The carrier
 * lookup handles its own reply and leaves its finding in troca.vExisteTransportadora.
 */
#include "envioravex.h"
#include "recursosravex.h"
#include "sqlquery.h"
#include "valoresjson.h"

#include <QUrl>

namespace {

// A column absent from the row gives an invalid QVariant, not an error, so a misspelled name goes
// out as an empty value.
QVariant campo(const QVariantMap& linha, const char* nome) {
    return linha.value(QString::fromLatin1(nome));
}

} // namespace

QString enviarTipoVeiculo(TrocaMonitoramento& troca, const QVariantMap& veiculo) {
    const QString codigoTipo = campo(veiculo, "CODIGO_TIPO").toString();
    EnvioRavex envio;
    // A reference, so what is set through r ends up in envio; a copy would leave the request
    // empty.
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarTipoVeiculo");
    r.progresso = QStringLiteral("Enviando Tipo Veículo...");
    r.corpo["nome"] = textoCampo(campo(veiculo, "NOME"));
    r.corpo["peso"] = decimalCampo(campo(veiculo, "PESO"));
    r.corpo["cubagem"] = decimalCampo(campo(veiculo, "CUBAGEM"));
    // The type's own tare comes from TARA_TIPO; TARA in the same row is the vehicle's and is used
    // in enviarVeiculoRavex().
    r.corpo["tara"] = decimalCampo(campo(veiculo, "TARA_TIPO"));
    r.corpo["descricao"] = "";
    r.corpo["ehCavalo"] = false;
    r.pendente = QStringLiteral("Envio de Tipo Veículo Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Tipo Veículo - ");
    envio.gravacaoId = QStringLiteral(
        " update zorva_fro.tipo_frota set id_integracao_ravex = :id where codigo_tipo = :chave");
    envio.chaveRegistro = campo(veiculo, "CODIGO_TIPO");
    envio.mensagemSucesso = QStringLiteral("Tipo Veículo enviado com sucesso...");
    envio.identificadorLog = QStringLiteral("Envio de Tipo Veículo Concluído");
    envio.chaveLog = codigoTipo;
    return enviaRavex(troca, envio);
}

// Both normal exits return true, so the caller learns whether the carrier was found from
// vExisteTransportadora. It uses requisita() and not executa() because an unsuccessful reply is an
// expected answer here and must not be recorded as a failure. A 404, for instance, means the
// carrier is unknown, while a 503 arrives as status 0 and stops the operation.
bool localizarTransportadora(TrocaMonitoramento& troca, const QVariantMap& veiculo) {
    Requisicao r;
    r.recurso = QStringLiteral("localizarTransportadora");
    r.progresso = QStringLiteral("Localizando Transportadora...");
    r.metodo = QByteArrayLiteral("GET");
    // The text is appended to the address as it stands, so it must be encoded here: a slash in the
    // document number becomes %2F and does not start a new path segment.
    r.consulta =
        QString::fromLatin1(QUrl::toPercentEncoding(campo(veiculo, "CNPJ_CPF").toString().trimmed()));
    r.pendente = QStringLiteral("Consulta de Transportadora Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha na Consulta da Transportadora - ");
    const Resposta resposta = troca.requisita(r);
    // No answer at all is a failure; an answer that does not name the carrier means the platform does not
    // know it.
    if (resposta.status == 0) {
        troca.registraFalha(r, resposta);
        throw OperacaoInterrompida();
    }
    // The id is read from a successful reply only, and a success without an id still counts as
    // carrier not found.
    const QString id = resposta.sucesso ? idPlataforma(resposta.texto, QStringLiteral("id")) : QString();
    troca.vExisteTransportadora = !id.isEmpty();
    if (!troca.vExisteTransportadora)
        return true;
    troca.vStatusCode = resposta.status;
    SqlQuery gravacao(troca.database());
    gravacao.prepare(QStringLiteral(
        " update zorva_fro.proprietario set id_integracao_ravex = :id where codigo_proprietario = :chave"));
    gravacao.bind(QStringLiteral("id"), id);
    gravacao.bind(QStringLiteral("chave"), campo(veiculo, "CODIGO_PROPRIETARIO"));
    gravacao.exec();
    troca.exibirLog(QStringLiteral("Atualização Transportadora enviado com sucesso..."), CorLog::Sucesso);
    // The request has no body of its own, so the logged text is the empty object "{}". The status
    // is 200 on this path, since an id is taken only from a successful reply.
    troca.gravarLogIntegracao({.recurso = r.recurso,
                               .identificador = id,
                               .retorno = resposta.texto,
                               .envio = QString::fromStdString(r.corpo.dump()),
                               .chave = campo(veiculo, "CODIGO_PROPRIETARIO").toString(),
                               .status = resposta.status});
    return true;
}

// Returns true only when enviaRavex() gives back an id. The type's id comes from the parameter,
// but the carrier's is read from the row's TRANSPORTADORID column, so the row must already hold
// it.
bool enviarVeiculoRavex(TrocaMonitoramento& troca, const QVariantMap& veiculo, const QString& idTipoVeiculo) {
    EnvioRavex envio;
    Requisicao& r = envio.requisicao;
    r.recurso = QStringLiteral("enviarVeiculo");
    r.progresso = QStringLiteral("Enviando Veículo");
    r.corpo["transportadoraId"] = textoCampo(campo(veiculo, "TRANSPORTADORID"));
    r.corpo["tipoVeiculoId"] = idTipoVeiculo.toStdString();
    r.corpo["frota"] = textoCampo(campo(veiculo, "FROTA"));
    r.corpo["placa"] = textoCampo(campo(veiculo, "PLACA"));
    r.corpo["peso"] = decimalCampo(campo(veiculo, "PESO"));
    r.corpo["cubagem"] = decimalCampo(campo(veiculo, "CUBAGEM"));
    r.corpo["tara"] = decimalCampo(campo(veiculo, "TARA"));
    r.corpo["eixos"] = textoCampo(campo(veiculo, "TIPO_RODADO"));
    r.corpo["spot"] = false;
    r.corpo["estrangeiro"] = false;
    r.pendente = QStringLiteral("Envio de Veículo Pendente");
    r.prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Veículo - ");
    envio.gravacaoId = QStringLiteral(
        " update zorva_fro.equipamento set id_integracao_ravex = :id where CODIGO_EQUIPAMENTO = :chave");
    envio.chaveRegistro = campo(veiculo, "CODIGO_EQUIPAMENTO");
    envio.mensagemSucesso = QStringLiteral("Veículo enviado com sucesso...");
    envio.chaveLog = campo(veiculo, "CODIGO_EQUIPAMENTO").toString();
    return !enviaRavex(troca, envio).isEmpty();
}

/*
 * Asks the Visilog route service for the routes of a period over SOAP and returns the route list
 * as plain text. buscaRotasVisilog reads the deployment settings, has autenticacao build the login
 * as JSON text, wraps it with the dates in the XML from envelope, and posts that. The reply body
 * goes to rotasDaRespostaVisilog, which needs no network or settings and so can be run on any
 * stored reply. Each failure along the way leaves as an Error; nothing is retried.
 */
#include "servicorotasvisilog.h"

#include "errors.h"
#include "httpclient.h"
#include "librarysettings.h"
#include "painelprogresso.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <nlohmann/json.hpp>

namespace {

const QString soapEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

// The authentication text: one object, its members in this order, no blanks (the service reads it so).
QString autenticacao(const AcessoVisilog& acesso) {
    // An unset, blank or non-numeric account fails the conversion and stops here, before any
    // request. The number matters because AUT_CONTA is written as a JSON number, unlike the other
    // three members, which are strings.
    bool ok = false;
    const qint64 conta = deploymentSetting(QStringLiteral("VISILOG_CONTA")).trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral(
            "A conta do serviço de rotas Visilog não está configurada (ZORVA_VISILOG_CONTA)."));
    nlohmann::ordered_json objeto;
    objeto["AUT_CONTA"] = conta;
    objeto["AUT_LOCAL"] = deploymentSetting(QStringLiteral("VISILOG_LOCAL")).toStdString();
    objeto["AUT_SENHA"] = acesso.senha.toStdString();
    objeto["AUT_USUARIO"] = acesso.usuario.toStdString();
    // The object is wrapped in a one-element array, and dump() without an indent writes no blanks.
    return QString::fromStdString(nlohmann::ordered_json::array({objeto}).dump());
}

QByteArray envelope(const QString& servico, const QString& autenticacaoTexto, const QString& dataInicial,
                    const QString& dataFinal) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeNamespace(soapEnvelope, QStringLiteral("soap"));
    writer.writeStartElement(soapEnvelope, QStringLiteral("Envelope"));
    writer.writeStartElement(soapEnvelope, QStringLiteral("Body"));
    // Declared just before getRotasPer, so that element and its children carry the service
    // namespace without a prefix, while Envelope and Body keep the soap one.
    writer.writeDefaultNamespace(servico);
    writer.writeStartElement(servico, QStringLiteral("getRotasPer"));
    // The three filters without a value are still written, as empty elements. The writer escapes
    // the quotes and markup characters of the JSON text.
    for (const auto& [nome, valor] : {std::pair{"SeacAut", autenticacaoTexto}, std::pair{"Lote", QString()},
                                      std::pair{"status", QString()}, std::pair{"codRota", QString()},
                                      std::pair{"dateI", dataInicial}, std::pair{"dateF", dataFinal}})
        writer.writeTextElement(servico, QString::fromLatin1(nome), valor);
    // Also closes getRotasPer, Body and Envelope, which are still open here.
    writer.writeEndDocument();
    return xml;
}

} // namespace

int tempoLimiteVisilog() {
    return deploymentTimeout(QStringLiteral("VISILOG_TIMEOUT_MS"), 30000);
}

QString buscaRotasVisilog(const AcessoVisilog& acesso, const QString& dataInicial, const QString& dataFinal,
                          Progress& progresso) {
    const QString endereco = deploymentSetting(QStringLiteral("VISILOG_URL")).trimmed();
    if (endereco.isEmpty())
        throw Error(QStringLiteral(
            "O endereço do serviço de rotas Visilog não está configurado (ZORVA_VISILOG_URL)."));
    const QString servico =
        deploymentSetting(QStringLiteral("VISILOG_NAMESPACE"), QStringLiteral("http://tempuri.org/"));
    const QUrl url(endereco + caminhoServicoVisilog);

    const PainelProgresso painel(progresso, QStringLiteral("Consultando as rotas no serviço Visilog..."));
    HttpClient cliente;
    cliente.setTimeLimit(tempoLimiteVisilog());
    // The operation name is appended directly to the namespace, so a configured VISILOG_NAMESPACE
    // must end with its own separator, as the default does.
    cliente.setHeader("SOAPAction", ('"' + servico + QStringLiteral("getRotasPer") + '"').toUtf8());
    const HttpResponse resposta =
        cliente.send("POST", url, envelope(servico, autenticacao(acesso), dataInicial, dataFinal),
                     "text/xml; charset=utf-8");
    // A SOAP fault comes with status 500: its reason is in the body.
    if (!resposta.error.isEmpty() || (resposta.body.isEmpty() && !resposta.succeeded()))
        throw Error(resposta.failureText());
    return rotasDaRespostaVisilog(resposta.body);
}

QString rotasDaRespostaVisilog(const QByteArray& resposta) {
    QXmlStreamReader reader(resposta);
    // Kept optional so that an empty result element, which is accepted, differs from a missing
    // one, which raises.
    std::optional<QString> texto;
    QString falha;
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (reader.name() == QLatin1String("getRotasPerResult"))
            texto = reader.readElementText();
        else if (reader.name() == QLatin1String("faultstring"))
            falha = reader.readElementText();
    }
    // Checked before the result is used: a reply cut off after getRotasPerResult would otherwise
    // pass as complete.
    if (reader.hasError())
        throw Error(QStringLiteral("A resposta do serviço de rotas não é XML válido: %1")
                        .arg(QString::fromUtf8(resposta.left(200))));
    if (!falha.isEmpty())
        throw Error(QStringLiteral("O serviço de rotas recusou a consulta: %1").arg(falha));
    if (!texto)
        throw Error(QStringLiteral("A resposta do serviço de rotas não traz o resultado de getRotasPer."));
    // The second character is dropped whatever it is: "T;[]" becomes "[]", and a lone "T" becomes
    // empty text.
    if (texto->startsWith(u'T'))
        texto->remove(0, 2);
    return *texto;
}

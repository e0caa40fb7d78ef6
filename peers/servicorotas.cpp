#include "servicorotas.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

const QString soapEnvelope = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");

std::string envelope(const QString& servico, const RespostaRotas& resposta) {
    QByteArray xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartDocument();
    writer.writeNamespace(soapEnvelope, QStringLiteral("soap"));
    writer.writeStartElement(soapEnvelope, QStringLiteral("Envelope"));
    writer.writeStartElement(soapEnvelope, QStringLiteral("Body"));
    if (!resposta.falha.isEmpty()) {
        writer.writeStartElement(soapEnvelope, QStringLiteral("Fault"));
        writer.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("soap:Server"));
        writer.writeTextElement(QStringLiteral("faultstring"), resposta.falha);
    } else {
        writer.writeDefaultNamespace(servico);
        writer.writeStartElement(servico, QStringLiteral("getRotasPerResponse"));
        writer.writeTextElement(servico, QStringLiteral("getRotasPerResult"), resposta.resultado);
    }
    writer.writeEndDocument();
    return xml.toStdString();
}

} // namespace

ServicoRotasVisilog::ServicoRotasVisilog(QString servico) : m_servico(std::move(servico)) {
    m_server.routes().Post(
        "/Visilog_Rotas_PR_G/Service/VisiLog_Rotas_PRO_WS.asmx",
        [this](const httplib::Request& request, httplib::Response& response) { atende(request, response); });
}

void ServicoRotasVisilog::responde(RespostaRotas resposta) {
    const std::lock_guard lock(m_mutex);
    m_resposta = std::move(resposta);
}

void ServicoRotasVisilog::respondePor(std::function<RespostaRotas(const ChamadaRotas&)> regra) {
    const std::lock_guard lock(m_mutex);
    m_regra = std::move(regra);
}

void ServicoRotasVisilog::aceitaConta(QString seacAut) {
    const std::lock_guard lock(m_mutex);
    m_conta = std::move(seacAut);
}

QList<ChamadaRotas> ServicoRotasVisilog::chamadas() const {
    const std::lock_guard lock(m_mutex);
    return m_chamadas;
}

void ServicoRotasVisilog::atende(const httplib::Request& request, httplib::Response& response) {
    ChamadaRotas chamada{.soapAction = QString::fromStdString(request.get_header_value("SOAPAction"))};
    bool operacao = false;
    QXmlStreamReader reader(QByteArray::fromStdString(request.body));
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QStringView nome = reader.name();
        if (nome == QLatin1String("getRotasPer") && reader.namespaceUri() == m_servico)
            operacao = true;
        else if (nome == QLatin1String("SeacAut"))
            chamada.seacAut = reader.readElementText();
        else if (nome == QLatin1String("Lote"))
            chamada.lote = reader.readElementText();
        else if (nome == QLatin1String("status"))
            chamada.status = reader.readElementText();
        else if (nome == QLatin1String("codRota"))
            chamada.codRota = reader.readElementText();
        else if (nome == QLatin1String("dateI"))
            chamada.dataInicial = reader.readElementText();
        else if (nome == QLatin1String("dateF"))
            chamada.dataFinal = reader.readElementText();
    }
    RespostaRotas resposta;
    QString conta;
    std::function<RespostaRotas(const ChamadaRotas&)> regra;
    {
        const std::lock_guard lock(m_mutex);
        m_chamadas.append(chamada);
        resposta = m_resposta;
        conta = m_conta;
        regra = m_regra;
    }
    if (regra) {
        const std::lock_guard lock(m_mutexRegra);
        resposta = regra(chamada);
    }
    if (resposta.demora.count() > 0 && !m_server.pause(resposta.demora))
        return;
    const bool acaoCerta = chamada.soapAction == u'"' + m_servico + QStringLiteral("getRotasPer\"");
    if (!resposta.corpoBruto.isEmpty()) {
        response.status = resposta.status;
        response.set_content(resposta.corpoBruto.toStdString(), "text/html; charset=utf-8");
        return;
    }
    if (reader.hasError() || !operacao || !acaoCerta) {
        resposta.falha = QStringLiteral("Server did not recognize the value of HTTP Header SOAPAction: ") +
                         chamada.soapAction;
    } else if (!conta.isEmpty() && conta != chamada.seacAut) {
        resposta.falha = QStringLiteral("Usuário ou senha inválidos.");
    }
    response.status = resposta.falha.isEmpty() ? resposta.status : 500;
    if (resposta.gotejamento.count() > 0)
        m_server.trickle(response, envelope(m_servico, resposta), "text/xml; charset=utf-8",
                         resposta.gotejamento);
    else
        response.set_content(envelope(m_servico, resposta), "text/xml; charset=utf-8");
}

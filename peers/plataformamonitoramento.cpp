#include "plataformamonitoramento.h"

QByteArray RequisicaoRecebida::cabecalho(const QByteArray& nome) const {
    for (const auto& [chave, valor] : cabecalhos) {
        if (chave.compare(nome, Qt::CaseInsensitive) == 0)
            return valor;
    }
    return {};
}

PlataformaMonitoramento::PlataformaMonitoramento(std::string endereco) : m_server(std::move(endereco)) {
    const auto atendimento = [this](const httplib::Request& request, httplib::Response& response) {
        atende(request, response);
    };
    m_server.routes().Get(".*", atendimento);
    m_server.routes().Post(".*", atendimento);
    m_server.routes().Put(".*", atendimento);
    m_server.routes().Patch(".*", atendimento);
    m_server.routes().Delete(".*", atendimento);
}

void PlataformaMonitoramento::responde(const QByteArray& metodo, const std::string& caminho,
                                       RespostaPlataforma resposta) {
    const std::lock_guard lock(m_mutex);
    m_regras.append({metodo, std::regex(caminho), std::move(resposta)});
}

void PlataformaMonitoramento::antesDeResponder(std::function<void(const RequisicaoRecebida&)> preparo) {
    const std::lock_guard lock(m_mutex);
    m_preparo = std::move(preparo);
}

QList<RequisicaoRecebida> PlataformaMonitoramento::requisicoes() const {
    const std::lock_guard lock(m_mutex);
    return m_requisicoes;
}

void PlataformaMonitoramento::esqueceRequisicoes() {
    const std::lock_guard lock(m_mutex);
    m_requisicoes.clear();
}

RespostaPlataforma PlataformaMonitoramento::respostaPadrao(const RequisicaoRecebida& requisicao) {
    RespostaPlataforma resposta;
    const QByteArray id = QByteArray::number(++m_ultimoId);
    if (requisicao.caminho == QLatin1String("/oauth/token"))
        resposta.corpo = R"({"access_token":"token-)" + id + R"(","token_type":"bearer","expires_in":7200})";
    else if (requisicao.caminho.endsWith(QLatin1String("/login")))
        resposta.corpo = R"({"token":"token-)" + id + R"("})";
    else if (requisicao.metodo == "POST")
        resposta.corpo = R"({"success":true,"data":"id-)" + id + R"("})";
    else
        resposta.corpo = R"({"success":true,"data":[]})";
    return resposta;
}

void PlataformaMonitoramento::atende(const httplib::Request& request, httplib::Response& response) {
    RequisicaoRecebida requisicao{.metodo = QByteArray::fromStdString(request.method),
                                  .caminho = QString::fromStdString(request.path),
                                  .alvo = QByteArray::fromStdString(request.target),
                                  .cabecalhos = {},
                                  .corpo = QByteArray::fromStdString(request.body),
                                  .resposta = {}};
    for (const auto& [nome, valor] : request.headers) {
        // Added by the server itself, not sent by the client.
        if (nome == "REMOTE_ADDR" || nome == "REMOTE_PORT" || nome == "LOCAL_ADDR" || nome == "LOCAL_PORT")
            continue;
        requisicao.cabecalhos.append({QByteArray::fromStdString(nome), QByteArray::fromStdString(valor)});
    }
    std::function<void(const RequisicaoRecebida&)> preparo;
    {
        const std::lock_guard lock(m_mutex);
        m_requisicoes.append(requisicao);
        preparo = m_preparo;
    }
    if (preparo) {
        const std::lock_guard lock(m_mutexPreparo);
        preparo(requisicao);
    }
    RespostaPlataforma resposta;
    {
        const std::lock_guard lock(m_mutex);
        bool achou = false;
        for (auto regra = m_regras.crbegin(); regra != m_regras.crend() && !achou; ++regra) {
            if ((regra->metodo.isEmpty() || regra->metodo == requisicao.metodo) &&
                std::regex_match(request.path, regra->caminho)) {
                resposta = regra->resposta;
                achou = true;
            }
        }
        if (!achou)
            resposta = respostaPadrao(requisicao);
        m_requisicoes.last().resposta = resposta.corpo;
    }
    if (resposta.antes)
        resposta.antes();
    if (resposta.demora.count() > 0 && !m_server.pause(resposta.demora))
        return;
    response.status = resposta.status;
    if (resposta.derrubaConexao) {
        // A length the body never reaches: the provider gives up at once and the server closes.
        response.set_content_provider(size_t(resposta.corpo.size()) + 64, resposta.tipo.toStdString(),
                                      [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    response.set_content(resposta.corpo.toStdString(), resposta.tipo.toStdString());
}

#include "registryrelay.h"

#include "registryanswer.h"

namespace {

QString param(const httplib::Request& request, const char* name) {
    return QString::fromStdString(request.get_param_value(name));
}

QString header(const httplib::Request& request, const char* name) {
    return QString::fromStdString(request.get_header_value(name));
}

} // namespace

RegistryRelay::RegistryRelay(QString user, QString password, std::string address)
    : m_user(std::move(user)), m_password(std::move(password)), m_server(std::move(address)) {
    m_server.routes().Get(
        "/ManagerAPIWeb/nfe/conscad",
        [this](const httplib::Request& request, httplib::Response& response) { answer(request, response); });
}

void RegistryRelay::setReply(const QString& cnpjConsCad, RelayReply reply) {
    const std::lock_guard lock(m_mutex);
    m_replies.insert(cnpjConsCad, std::move(reply));
}

void RegistryRelay::answerBy(std::function<RelayReply(const RelayRequest&)> rule) {
    const std::lock_guard lock(m_mutex);
    m_rule = std::move(rule);
}

int RegistryRelay::requestCount() const {
    const std::lock_guard lock(m_mutex);
    return int(m_requests.size());
}

QList<RelayRequest> RegistryRelay::requests() const {
    const std::lock_guard lock(m_mutex);
    return m_requests;
}

RelayReply RegistryRelay::replyFor(const RelayRequest& request) const {
    const auto configured = m_replies.constFind(request.cnpjConsCad);
    if (configured != m_replies.constEnd())
        return *configured;
    if (m_rule)
        return m_rule(request);
    return {.body = registryAnswer(
                QStringLiteral("111"), QStringLiteral("Consulta cadastro com uma ocorrência"), request.uf,
                request.cnpjConsCad, {enabledRegistration(request.cnpjConsCad, request.uf)})};
}

void RegistryRelay::answer(const httplib::Request& request, httplib::Response& response) {
    const QByteArray expected = "Basic " + (m_user + u':' + m_password).toUtf8().toBase64();
    RelayRequest received{.grupo = param(request, "grupo"),
                          .cnpj = param(request, "cnpj"),
                          .cnpjConsCad = param(request, "CNPJConsCad"),
                          .uf = param(request, "UF"),
                          .encodeHeader = header(request, "encode"),
                          .cnpjHeader = header(request, "cnpj"),
                          .grupoHeader = header(request, "grupo"),
                          .authorization = header(request, "Authorization"),
                          .authorized = request.get_header_value("Authorization") == expected.toStdString()};
    RelayReply reply;
    {
        const std::lock_guard lock(m_mutex);
        m_requests.append(received);
        if (received.authorized)
            reply = replyFor(received);
    }
    if (!received.authorized) {
        response.status = 401;
        response.set_header("WWW-Authenticate", "Basic realm=\"ManagerAPIWeb\"");
        return;
    }
    if (reply.delay.count() > 0 && !m_server.pause(reply.delay))
        return;
    if (!reply.redirectTo.isEmpty()) {
        response.set_redirect(reply.redirectTo.toStdString() + request.target, 307);
        return;
    }
    response.status = reply.status;
    const std::string contentType = "application/xml; charset=utf-8";
    if (reply.trickle.count() > 0)
        m_server.trickle(response, reply.body.toStdString(), contentType, reply.trickle);
    else
        response.set_content(reply.body.toStdString(), contentType);
}

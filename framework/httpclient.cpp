#include "httpclient.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

// Scheme, host and port only: error texts never carry a path, a query or user information.
QString serverOf(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toDisplayString();
}

QString networkErrorText(const QNetworkReply& reply, const QUrl& url, int timeout) {
    const QString server = serverOf(url);
    switch (reply.error()) {
    // The transfer time-out aborts the reply: nothing else cancels one.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return QStringLiteral("Tempo limite de %1 ms esgotado aguardando resposta de %2")
            .arg(timeout)
            .arg(server);
    case QNetworkReply::ConnectionRefusedError:
        return QStringLiteral("Conexão recusada por %1").arg(server);
    case QNetworkReply::HostNotFoundError:
        return QStringLiteral("Servidor não encontrado: %1").arg(server);
    case QNetworkReply::RemoteHostClosedError:
        return QStringLiteral("Conexão encerrada por %1 antes da resposta").arg(server);
    case QNetworkReply::SslHandshakeFailedError:
        return QStringLiteral("Falha na conexão segura com %1: %2").arg(server, reply.errorString());
    default:
        return QStringLiteral("Falha na comunicação com %1: %2").arg(server, reply.errorString());
    }
}

} // namespace

QString HttpResponse::failureText() const {
    if (!error.isEmpty())
        return error;
    if (succeeded())
        return {};
    return QStringLiteral("Erro HTTP %1 %2").arg(status).arg(reasonPhrase).trimmed();
}

HttpClient::HttpClient() : m_manager(std::make_unique<QNetworkAccessManager>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setHeader(const QByteArray& name, const QByteArray& value) {
    for (auto& header : m_headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0) {
            header.second = value;
            return;
        }
    }
    m_headers.append({name, value});
}

void HttpClient::setBasicAuth(const QString& user, const QString& password) {
    setHeader(QByteArrayLiteral("Authorization"), basicAuthorization(user, password));
}

void HttpClient::setBearerToken(const QString& token) {
    setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + token.toUtf8());
}

HttpResponse HttpClient::get(const QUrl& url) {
    return send(QByteArrayLiteral("GET"), url);
}

HttpResponse HttpClient::postJson(const QUrl& url, const QByteArray& json) {
    return send(QByteArrayLiteral("POST"), url, json, QByteArrayLiteral("application/json; charset=utf-8"));
}

HttpResponse HttpClient::postForm(const QUrl& url, const QList<FormField>& fields) {
    return send(QByteArrayLiteral("POST"), url, formBody(fields),
                QByteArrayLiteral("application/x-www-form-urlencoded"));
}

HttpResponse HttpClient::send(const QByteArray& method, const QUrl& url, const QByteArray& body,
                              const QByteArray& contentType) {
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    for (const auto& [name, value] : m_headers)
        request.setRawHeader(name, value);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    std::unique_ptr<QNetworkReply> reply(body.isEmpty()
                                             ? m_manager->sendCustomRequest(request, method)
                                             : m_manager->sendCustomRequest(request, method, body));
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }

    HttpResponse response;
    // Connection, time-out and proxy failures come before the content errors in Qt's numbering; an
    // answer cut short by one of them is no answer.
    const bool transportFailed =
        reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (transportFailed || !status.isValid()) {
        response.error = networkErrorText(*reply, url, m_timeout);
        return response;
    }
    response.status = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.body = reply->readAll();
    return response;
}

QByteArray basicAuthorization(const QString& user, const QString& password) {
    return QByteArrayLiteral("Basic ") + (user + u':' + password).toUtf8().toBase64();
}

QByteArray formBody(const QList<FormField>& fields) {
    QByteArrayList pairs;
    pairs.reserve(fields.size());
    for (const auto& [name, value] : fields)
        pairs.append(QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value));
    return pairs.join('&');
}

#include "httpclient.h"

#include "errors.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QStringDecoder>
#include <QTimer>

#include <algorithm>

namespace {

constexpr int maxRedirects = 10;

// Scheme, host and port only: error texts never carry a path, a query or user information.
QString serverOf(const QUrl& url) {
    return url.adjusted(QUrl::RemoveUserInfo | QUrl::RemovePath | QUrl::RemoveQuery | QUrl::RemoveFragment)
        .toDisplayString();
}

bool sameServer(const QUrl& a, const QUrl& b) {
    const auto defaultPort = [](const QUrl& url) {
        return url.scheme() == QLatin1String("https") ? 443 : 80;
    };
    return a.scheme() == b.scheme() && a.host().compare(b.host(), Qt::CaseInsensitive) == 0 &&
           a.port(defaultPort(a)) == b.port(defaultPort(b));
}

QString timeoutText(int milliseconds, const QUrl& url) {
    return QStringLiteral("Tempo limite de %1 ms esgotado aguardando resposta de %2")
        .arg(milliseconds)
        .arg(serverOf(url));
}

QString networkErrorText(const QNetworkReply& reply, const QUrl& url, int timeout) {
    const QString server = serverOf(url);
    switch (reply.error()) {
    // The transfer time-out aborts the reply: nothing else cancels one that the deadline did not.
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::TimeoutError:
        return timeoutText(timeout, url);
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

// A line break would end the header and start another one on the wire; no other control character
// belongs in a value either.
bool hasControlCharacter(const QByteArray& value) {
    return std::any_of(value.begin(), value.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return (byte < 0x20 && byte != '\t') || byte == 0x7f;
    });
}

bool isRedirect(int status) {
    return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

} // namespace

QString HttpResponse::failureText() const {
    if (!error.isEmpty())
        return error;
    if (succeeded())
        return {};
    return QStringLiteral("Erro HTTP %1 %2").arg(status).arg(reasonPhrase).trimmed();
}

QString HttpResponse::text() const {
    const QByteArray name = charset.isEmpty() ? QByteArrayLiteral("UTF-8") : charset.toLatin1();
    // Stateless: a sequence cut short at the end becomes a replacement character instead of vanishing.
    QStringDecoder decoder(name.constData(), QStringConverter::Flag::Stateless);
    if (!decoder.isValid())
        throw Error(QStringLiteral("Conjunto de caracteres desconhecido na resposta: %1").arg(charset));
    return decoder.decode(body);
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
    for (const auto& [name, value] : m_headers) {
        if (hasControlCharacter(value)) {
            HttpResponse refused;
            refused.error =
                QStringLiteral("O valor do cabeçalho %1 tem quebra de linha ou outro caractere de "
                               "controle; nada foi enviado a %2.")
                    .arg(QString::fromLatin1(name), serverOf(url));
            return refused;
        }
    }
    const QDeadlineTimer deadline(m_deadline);
    QByteArray currentMethod = method;
    QByteArray currentBody = body;
    QByteArray currentContentType = contentType;
    QUrl current = url;
    // Once another server is involved the credentials stay behind, even if it sends the request back.
    bool withCredentials = true;
    for (int redirects = 0;; ++redirects) {
        QUrl target;
        HttpResponse response = exchange(currentMethod, current, currentBody, currentContentType,
                                         withCredentials, deadline, target);
        if (target.isEmpty())
            return response;
        HttpResponse refused;
        if (redirects == maxRedirects) {
            refused.error = QStringLiteral("Redirecionamentos demais a partir de %1").arg(serverOf(url));
            return refused;
        }
        const bool downgrade =
            current.scheme() == QLatin1String("https") && target.scheme() != current.scheme();
        if (downgrade ||
            (target.scheme() != QLatin1String("http") && target.scheme() != QLatin1String("https"))) {
            refused.error = QStringLiteral("Redirecionamento de %1 para %2 recusado")
                                .arg(serverOf(current), serverOf(target));
            return refused;
        }
        withCredentials = withCredentials && sameServer(current, target);
        // 307 and 308 repeat the request as it was; the others turn a POST into a GET without body.
        const bool keepsMethod = response.status == 307 || response.status == 308;
        if (!keepsMethod && (response.status == 303 || currentMethod == "POST")) {
            currentMethod = currentMethod == "HEAD" ? currentMethod : QByteArrayLiteral("GET");
            currentBody.clear();
            currentContentType.clear();
        }
        // A body may carry a password (a login form, a SOAP envelope): it goes to no other server.
        if (!currentBody.isEmpty() && !sameServer(current, target)) {
            refused.error =
                QStringLiteral("Redirecionamento de %1 para %2 recusado: o corpo da requisição não "
                               "é reenviado a outro servidor.")
                    .arg(serverOf(current), serverOf(target));
            return refused;
        }
        current = target;
    }
}

HttpResponse HttpClient::exchange(const QByteArray& method, const QUrl& url, const QByteArray& body,
                                  const QByteArray& contentType, bool withCredentials,
                                  const QDeadlineTimer& deadline, QUrl& redirect) {
    QNetworkRequest request(url);
    request.setTransferTimeout(m_timeout);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (const auto& [name, value] : m_headers) {
        if (withCredentials || name.compare("Authorization", Qt::CaseInsensitive) != 0)
            request.setRawHeader(name, value);
    }
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);

    QByteArray received;
    bool tooLarge = false;
    bool late = false;
    std::unique_ptr<QNetworkReply> reply(body.isEmpty()
                                             ? m_manager->sendCustomRequest(request, method)
                                             : m_manager->sendCustomRequest(request, method, body));
    const auto refuseIfTooLarge = [&](qint64 size) {
        if (size <= m_maxBodySize || tooLarge)
            return;
        tooLarge = true;
        reply->abort();
    };
    QObject::connect(reply.get(), &QNetworkReply::metaDataChanged, [&] {
        const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
        if (length.isValid())
            refuseIfTooLarge(length.toLongLong());
    });
    QObject::connect(reply.get(), &QNetworkReply::readyRead, [&] {
        received += reply->readAll();
        refuseIfTooLarge(received.size());
    });
    QTimer deadlineTimer;
    deadlineTimer.setSingleShot(true);
    QObject::connect(&deadlineTimer, &QTimer::timeout, [&] {
        late = true;
        reply->abort();
    });
    if (!reply->isFinished()) {
        QEventLoop loop;
        QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
        deadlineTimer.start(std::chrono::milliseconds(std::max<qint64>(0, deadline.remainingTime())));
        if (!reply->isFinished())
            loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    // A reply that failed has closed its body already.
    if (!tooLarge && !late && reply->isOpen()) {
        received += reply->readAll();
        refuseIfTooLarge(received.size());
    }
    // Nothing the reply does from here on may reach the handlers above, which use this call's variables.
    QObject::disconnect(reply.get(), nullptr, nullptr, nullptr);

    HttpResponse response;
    if (tooLarge) {
        response.error = QStringLiteral("A resposta de %1 excede o limite de %2 bytes")
                             .arg(serverOf(url))
                             .arg(m_maxBodySize);
        return response;
    }
    if (late) {
        response.error = timeoutText(m_deadline, url);
        return response;
    }
    // Connection, time-out and proxy failures come before the content errors in Qt's numbering; an
    // answer cut short by one of them is no answer.
    const bool transportFailed =
        reply->error() != QNetworkReply::NoError && reply->error() < QNetworkReply::ContentAccessDenied;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (transportFailed || !status.isValid()) {
        response.error = networkErrorText(*reply, url, m_timeout);
        return response;
    }
    // Qt names an error status by an error of its own; any other error (a body that cannot be decompressed,
    // a broken transfer) leaves no body to trust.
    if (reply->error() != QNetworkReply::NoError && status.toInt() < 400) {
        response.error =
            QStringLiteral("Falha ao ler a resposta de %1: %2").arg(serverOf(url), reply->errorString());
        return response;
    }
    response.status = status.toInt();
    response.reasonPhrase = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    response.charset = charsetOf(reply->rawHeader(QByteArrayLiteral("Content-Type")));
    response.body = received;
    const QUrl target = reply->attribute(QNetworkRequest::RedirectionTargetAttribute).toUrl();
    if (isRedirect(response.status) && target.isValid() && !target.isEmpty())
        redirect = url.resolved(target);
    return response;
}

QString charsetOf(const QByteArray& contentType) {
    const QList<QByteArray> parts = contentType.split(';');
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QByteArray& part = parts.at(i);
        const qsizetype equals = part.indexOf('=');
        if (equals < 0 || part.left(equals).trimmed().toLower() != "charset")
            continue;
        QByteArray value = part.mid(equals + 1).trimmed();
        if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
            value = value.mid(1, value.size() - 2);
        return QString::fromLatin1(value.trimmed());
    }
    return {};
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

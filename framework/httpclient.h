#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <memory>
#include <utility>

class QDeadlineTimer;
class QNetworkAccessManager;

// The answer to one request: the HTTP status and body, or the reason why no answer came.
struct HttpResponse {
    // 0 when no HTTP answer arrived.
    int status = 0;
    QString reasonPhrase;
    QByteArray body;
    // The charset the answer's Content-Type declares; empty when it declares none.
    QString charset;
    // A network failure, a time-out, a body that could not be read or was too large, in Portuguese; empty
    // when an HTTP answer arrived.
    QString error;

    bool succeeded() const { return error.isEmpty() && status >= 200 && status < 300; }
    // Why the request failed, for the operator: the network error, else the HTTP status; empty on success.
    QString failureText() const;
    // The body as text, in its declared charset (UTF-8 when none); raises an Error for a charset this
    // system cannot read.
    QString text() const;
};

// A field of a form-encoded body, in order.
using FormField = std::pair<QString, QString>;

// The library's HTTP client. Requests are synchronous: a local event loop waits for the answer, so the
// screens keep repainting, while the operator's input is held back until it arrives (no handler of the
// plug-in may run again in the middle of a request). Redirects are followed, never from https to http;
// the Authorization header goes only to the server it was set for, and a request body (which may carry a
// password) never goes to another server: a redirect that would send it there fails the request. A header
// value with a line break or another control character fails the request before anything is sent. https
// works as http.
class HttpClient final {
public:
    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Milliseconds without any data moving before a request gives up.
    void setTimeout(int milliseconds) { m_timeout = milliseconds; }
    // Milliseconds a whole request may take, redirects and body included: a server that trickles its
    // answer is never silent, yet must not hold the caller.
    void setDeadline(int milliseconds) { m_deadline = milliseconds; }
    // One bound for both: the time-out settings of the outside services mean the whole request.
    void setTimeLimit(int milliseconds) {
        setTimeout(milliseconds);
        setDeadline(milliseconds);
    }
    // The largest body accepted; a larger one ends the request with an error.
    void setMaxBodySize(qint64 bytes) { m_maxBodySize = bytes; }
    // A header sent with every request; a second value for the same name replaces the first.
    void setHeader(const QByteArray& name, const QByteArray& value);
    // Sent with the first request, without waiting for the server to ask.
    void setBasicAuth(const QString& user, const QString& password);
    void setBearerToken(const QString& token);

    HttpResponse get(const QUrl& url);
    HttpResponse postJson(const QUrl& url, const QByteArray& json);
    HttpResponse postForm(const QUrl& url, const QList<FormField>& fields);
    HttpResponse send(const QByteArray& method, const QUrl& url, const QByteArray& body = {},
                      const QByteArray& contentType = {});

private:
    // One request without following a redirect; a redirect's target goes to `redirect`.
    HttpResponse exchange(const QByteArray& method, const QUrl& url, const QByteArray& body,
                          const QByteArray& contentType, bool withCredentials, const QDeadlineTimer& deadline,
                          QUrl& redirect);

    std::unique_ptr<QNetworkAccessManager> m_manager;
    int m_timeout = 30000;
    int m_deadline = 120000;
    qint64 m_maxBodySize = 16 * 1024 * 1024;
    QList<std::pair<QByteArray, QByteArray>> m_headers;
};

// The charset parameter of a Content-Type value, without quotes; empty when there is none.
QString charsetOf(const QByteArray& contentType);

// The value of an "Authorization" header for basic authentication, user and password in UTF-8.
QByteArray basicAuthorization(const QString& user, const QString& password);
// A form-encoded body: each name and value percent-encoded in UTF-8 ("+" included), joined by "&".
QByteArray formBody(const QList<FormField>& fields);

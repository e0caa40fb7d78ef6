#pragma once

#include "peerserver.h"

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

// One answer of the relay: HTTP status, body, and how long the relay takes before it answers.
struct RelayReply {
    int status = 200;
    QString body = {};
    std::chrono::milliseconds delay{0};
    // When set, the body goes out one byte at a time, each after this pause.
    std::chrono::milliseconds trickle{0};
    // When set ("http://127.0.0.2:port"), the request is sent on to the same path and query there.
    QString redirectTo = {};
};

// What a consult asked, as the relay received it.
struct RelayRequest {
    QString grupo;
    QString cnpj;
    QString cnpjConsCad;
    QString uf;
    QString encodeHeader;
    QString cnpjHeader;
    QString grupoHeader;
    // The Authorization header as it arrived; empty when none came.
    QString authorization;
    bool authorized = false;
};

// The fake state registry relay ("Manager eDoc"): GET /ManagerAPIWeb/nfe/conscad with basic
// authentication, on 127.0.0.1 or another loopback address. Wrong credentials get 401; a consulted CNPJ
// gets the reply a test set for it, else one enabled registration of that CNPJ. Every request is counted
// and kept.
class RegistryRelay final {
public:
    RegistryRelay(QString user, QString password, std::string address = "127.0.0.1");

    void start() { m_server.start(); }
    void stop() { m_server.stop(); }
    int port() const { return m_server.port(); }
    // "http://<address>:<port>"
    QString baseUrl() const { return QString::fromStdString(m_server.baseUrl()); }

    // The reply for a consulted CNPJ (as the request spells it), in any state.
    void setReply(const QString& cnpjConsCad, RelayReply reply);
    // The reply for a CNPJ that has none set (instead of one enabled registration).
    void answerBy(std::function<RelayReply(const RelayRequest&)> rule);

    int requestCount() const;
    QList<RelayRequest> requests() const;

private:
    void answer(const httplib::Request& request, httplib::Response& response);
    RelayReply replyFor(const RelayRequest& request) const;

    QString m_user;
    QString m_password;
    mutable std::mutex m_mutex;
    QHash<QString, RelayReply> m_replies;
    std::function<RelayReply(const RelayRequest&)> m_rule;
    QList<RelayRequest> m_requests;
    // Last, so that it stops serving before the rest goes.
    PeerServer m_server;
};

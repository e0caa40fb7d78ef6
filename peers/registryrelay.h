#pragma once

#include "peerserver.h"

#include <QHash>
#include <QList>
#include <QString>
#include <chrono>
#include <mutex>

// One answer of the relay: HTTP status, body, and how long the relay takes before it answers.
struct RelayReply {
    int status = 200;
    QString body;
    std::chrono::milliseconds delay{0};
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
    bool authorized = false;
};

// The fake state registry relay ("Manager eDoc"): GET /ManagerAPIWeb/nfe/conscad with basic
// authentication. Wrong credentials get 401; a consulted CNPJ gets the reply a test set for it, else one
// enabled registration of that CNPJ. Every request is counted and kept.
class RegistryRelay final {
public:
    RegistryRelay(QString user, QString password);

    void start() { m_server.start(); }
    void stop() { m_server.stop(); }
    int port() const { return m_server.port(); }

    // The reply for a consulted CNPJ (as the request spells it), in any state.
    void setReply(const QString& cnpjConsCad, RelayReply reply);

    int requestCount() const;
    QList<RelayRequest> requests() const;

private:
    void answer(const httplib::Request& request, httplib::Response& response);
    RelayReply replyFor(const RelayRequest& request) const;

    QString m_user;
    QString m_password;
    mutable std::mutex m_mutex;
    QHash<QString, RelayReply> m_replies;
    QList<RelayRequest> m_requests;
    // Last, so that it stops serving before the rest goes.
    PeerServer m_server;
};

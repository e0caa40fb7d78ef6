#pragma once

#include "peerserver.h"

#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>

// What the fake route service answers: the route list text as its result, or a SOAP fault, or a raw
// body; and how long it takes to start and to end.
struct RespostaRotas {
    QString resultado = QStringLiteral("[]");
    QString falha = {};
    // When set, sent as it is instead of a SOAP envelope.
    QString corpoBruto = {};
    int status = 200;
    std::chrono::milliseconds demora{0};
    // When set, the reply goes out one byte at a time, each after this pause.
    std::chrono::milliseconds gotejamento{0};
};

// What a call carried, as the service received it.
struct ChamadaRotas {
    QString soapAction = {};
    QString seacAut = {};
    QString lote = {};
    QString status = {};
    QString codRota = {};
    QString dataInicial = {};
    QString dataFinal = {};
};

// The fake Visilog route service: getRotasPer over SOAP 1.1 at the service path. A call with another SOAP
// action or another operation, or with an account the service does not know, gets a fault, as the real
// service does.
class ServicoRotasVisilog final {
public:
    explicit ServicoRotasVisilog(QString servico = QStringLiteral("http://tempuri.org/"));

    void start() { m_server.start(); }
    void stop() { m_server.stop(); }
    int port() const { return m_server.port(); }
    std::string baseUrl() const { return m_server.baseUrl(); }

    void responde(RespostaRotas resposta);
    // Answers each call by what the function makes of it (the routes of that moment), instead of one set
    // answer. Runs on the server's thread, one call at a time.
    void respondePor(std::function<RespostaRotas(const ChamadaRotas&)> regra);
    // The account text the service accepts; any other gets the service's fault. Empty accepts any.
    void aceitaConta(QString seacAut);
    QList<ChamadaRotas> chamadas() const;

private:
    void atende(const httplib::Request& request, httplib::Response& response);

    QString m_servico;
    mutable std::mutex m_mutex;
    RespostaRotas m_resposta;
    std::function<RespostaRotas(const ChamadaRotas&)> m_regra;
    std::mutex m_mutexRegra;
    QString m_conta;
    QList<ChamadaRotas> m_chamadas;
    // Last, so that it stops serving before the rest goes.
    PeerServer m_server;
};

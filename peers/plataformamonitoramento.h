#pragma once

#include "peerserver.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <chrono>
#include <functional>
#include <mutex>
#include <regex>
#include <utility>

// What the fake monitoring platform answers to a request.
struct RespostaPlataforma {
    int status = 200;
    QByteArray corpo;
    QByteArray tipo = QByteArrayLiteral("application/json; charset=utf-8");
    // How long it waits before answering.
    std::chrono::milliseconds demora{0};
    // Sends the status line and headers, then drops the connection before the body.
    bool derrubaConexao = false;
    // Runs on the server's thread before it answers: what another workstation does meanwhile.
    std::function<void()> antes = {};
};

// A request as the platform received it.
struct RequisicaoRecebida {
    QByteArray metodo;
    // The path, percent-decoded, and the request target as sent (path and query, still encoded).
    QString caminho;
    QByteArray alvo;
    QList<std::pair<QByteArray, QByteArray>> cabecalhos;
    QByteArray corpo;
    // The body the platform answered with (what a client learns the ids of its records from).
    QByteArray resposta;

    // The value of a header (name in any case); empty when absent.
    QByteArray cabecalho(const QByteArray& nome) const;
};

// The fake trip monitoring platform (Ravex, PathFind, Trafegus) on a loopback address. It answers every
// method on every path: by the answers a test set for a method and a path pattern (the last one set that
// matches wins), else by default: a login ("/oauth/token" gives "access_token", "/pathfind/login" and
// "/trafegus/login" give "token") returns a new token, any other POST {"success":true,"data":"<new id>"},
// anything else {"success":true,"data":[]}. Every request is recorded, in order, with the body answered.
class PlataformaMonitoramento final {
public:
    explicit PlataformaMonitoramento(std::string endereco = "127.0.0.1");

    void start() { m_server.start(); }
    void stop() { m_server.stop(); }
    int port() const { return m_server.port(); }
    std::string baseUrl() const { return m_server.baseUrl(); }

    // Answers requests of this method (empty for any) whose path fully matches the pattern.
    void responde(const QByteArray& metodo, const std::string& caminho, RespostaPlataforma resposta);
    // Runs before each request is answered (a world that plans routes when they are asked for), on the
    // server's thread, one request at a time; it may set answers with responde().
    void antesDeResponder(std::function<void(const RequisicaoRecebida&)> preparo);
    QList<RequisicaoRecebida> requisicoes() const;
    void esqueceRequisicoes();

private:
    void atende(const httplib::Request& request, httplib::Response& response);
    RespostaPlataforma respostaPadrao(const RequisicaoRecebida& requisicao);

    struct Regra {
        QByteArray metodo;
        std::regex caminho;
        RespostaPlataforma resposta;
    };
    mutable std::mutex m_mutex;
    QList<Regra> m_regras;
    std::function<void(const RequisicaoRecebida&)> m_preparo;
    std::mutex m_mutexPreparo;
    QList<RequisicaoRecebida> m_requisicoes;
    int m_ultimoId = 0;
    // Last, so that it stops serving before the rest goes.
    PeerServer m_server;
};

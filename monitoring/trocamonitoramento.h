#pragma once

#include "camposjson.h"
#include "consoleintegracao.h"
#include "errors.h"
#include "parametrosmonitoramento.h"
#include "saidalog.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <utility>

class TDatabase;

// What one resource sends and how its failure reads.
struct Requisicao {
    // The resource's name in the integration console.
    QString recurso{};
    // Shown in black before anything else.
    QString progresso{};
    QByteArray metodo = QByteArrayLiteral("POST");
    // Placeholders of the stored address (":id_pedido") and their values, percent-encoded when placed.
    QList<std::pair<QString, QString>> substituicoes{};
    // Text appended to the stored address, already encoded.
    QString consulta{};
    JsonOrdenado corpo = JsonOrdenado::object();
    // The failure record: the pending identifier and the red message around the reply.
    QString pendente{};
    QString prefixoFalha{};
    QString fimFalha = QStringLiteral(", verifique no console de integração");
};

// A platform's answer: its status (0 when none came, or the platform failed with 500 or more), its text
// (or why no answer came) and whether the resource succeeded (status 200 with "success" "true").
struct Resposta {
    int status = 0;
    QString texto{};
    bool sucesso = false;
};

// Stops an operation: its button records the pending failure in the exchange log.
class OperacaoInterrompida final : public Error {
public:
    OperacaoInterrompida() : Error(QStringLiteral("Operação interrompida.")) {}
};

// The exchanges of the trip monitoring form with its platform, and the state they share: the platform and
// its console account, the bearer token or basic credentials in use, and the pending-failure record that
// an operation's button writes to the exchange log when the operation stops. The form is created for one
// operation, so is this.
class TrocaMonitoramento final {
public:
    TrocaMonitoramento(TDatabase& database, SaidaLog& saida);

    int vCodigoEmpresa = 0;
    qint64 vIdApi = 0;
    double vSequencialRomaneio = 0;
    // The manifest as the exchange log's key: a whole number, written whole at any size.
    QString chaveRomaneio() const { return QString::number(qint64(vSequencialRomaneio)); }
    double vSequencialPedido = 0;
    double vCodigoCliente = 0;
    double vSequencialTipoCliente = 0;
    double vSequencialProduto = 0;
    double vSequencialItemPedido = 0;
    QString accessToken;
    QString actionButton;
    int vStatusCode = 0;
    QString vRecurso;
    QString vJsonEnvio;
    QString vJsonRetorno;
    QString vIdentificador;
    QString vIdRota;
    bool vErro = false;
    bool vExisteTransportadora = false;
    ParametrosMonitoramento parametros;

    // The clock of the token validity, the log's time stamps and the route window; the workstation's.
    std::function<QDateTime()> relogio;
    // Milliseconds a whole request may take (ZORVA_MONITORAMENTO_TIMEOUT_MS, 30000 by default; see
    // deploymentTimeout).
    int timeout;
    // Milliseconds a whole operation may take, by the clock above (ZORVA_MONITORAMENTO_LIMITE_MS, 15
    // minutes by default): a platform that answers every request just in time cannot hold the operator
    // for the length of a long operation. Checked between requests, and no request outlasts it.
    int limiteOperacao;

    TDatabase& database() const { return m_database; }
    QString letra() const { return parametros.layoutIntegracao; }
    QDateTime agora() const;

    // Reads the platform settings and the letter's console account.
    void FormShow();
    // Runs one operation for a button: clears the pending-failure record, and when the operation stops with
    // an error shows it and records it in the exchange log under the resource looked up last, with the
    // status of the failed exchange, or 999 when the library found the error itself. False when another
    // operation is still running (nothing is done then).
    bool executaOperacao(const QString& acao, const std::function<void()>& operacao);
    bool emExecucao() const { return m_emExecucao; }

    // The settings the letter's platform needs; every failed check is shown in red.
    bool ValidaParametrizacao(const QString& letra);
    // Prepares the requests' authentication: basic with the account's credentials for Trafegus, a bearer
    // token for PathFind and Ravex, logging in only when the cached one is older than 120 minutes.
    bool Autenticacao(qint64 idApi, const QString& recurso);

    // One resource exchange: the console's row, the request and the reply. A resource the console lacks, or
    // an account without credentials, stops the operation before anything is sent, and so does the
    // operator's stop or the operation's time limit. A bearer token the platform refuses (401) is replaced
    // by a new login and the request repeated once. An unsuccessful reply records the failure and shows it
    // in red.
    Resposta executa(const Requisicao& requisicao);
    // The same exchange, leaving an unsuccessful reply to the caller.
    Resposta requisita(const Requisicao& requisicao);
    // Records a failure found outside the reply's status: the pending-failure record and the red message.
    void registraFalha(const Requisicao& requisicao, const Resposta& resposta);
    // Writes an exchange log row for the current account. A row of a success (status 200 to 299) moves the
    // resource's pointer to now unless the row names another moment; a row of a failure leaves it.
    void gravarLogIntegracao(RegistroLog registro);
    void exibirLog(const QString& texto, CorLog cor);

    // The console's row of the account's resource; remembered as the resource a stopped operation's log row
    // is recorded under.
    std::optional<RecursoConsole> recursoConsole(qint64 idApi, const QString& nome);

private:
    void falhaPendente(int status, const QString& recurso, const QString& envio, const QString& identificador,
                       const QString& mensagem);
    bool login(const RecursoConsole& autenticacao);
    // Stops the operation before the request `proxima` when the operator asked or its time is up.
    void verificaContinuacao(const QString& proxima);
    Resposta envia(const QByteArray& metodo, const QString& endereco, const QByteArray& corpo,
                   const QByteArray& tipoConteudo);

    TDatabase& m_database;
    SaidaLog& m_saida;
    // The name of the resource looked up last, which a stopped operation's log row is recorded under.
    QString m_ultimoRecurso;
    // The Authorization header of every request; empty until Autenticacao succeeds.
    QByteArray m_autorizacao;
    // The login resource behind a bearer token, for a new login when the platform refuses the token.
    std::optional<RecursoConsole> m_login;
    // When the running operation must stop; invalid outside an operation.
    QDateTime m_fimOperacao;
    bool m_emExecucao = false;
};

#pragma once

#include <QDateTime>
#include <QString>
#include <optional>

class TDatabase;

// The integration console of the host (ZORVA_MAT): the platform accounts (INTEGRACAO_API), the address of
// each of their operations (INTEGRACAO_RECURSO) and the exchange log (INTEGRACAO_LOG).

// An operation of an account, with the account's credentials and cached token, all trimmed.
struct RecursoConsole {
    qint64 idIntegracaoApi = 0;
    QString integracao;
    QString operador;
    QString usuario;
    QString senha;
    QString token;
    // The operation's name in upper case.
    QString nomeRecurso;
    // The operation's address, with the placeholders its operation replaces.
    QString recurso;
    qint64 idIntegracaoRecurso = 0;
    // The time of the last logged exchange; invalid when the pointer is empty or unreadable.
    QDateTime dataInicial;
};

// The text form of the pointer and of the log's time stamps.
inline const QString formatoPonteiro = QStringLiteral("dd/MM/yyyy HH:mm:ss");

// The operation of the account with that name (ignoring case); none when the console has no such row.
std::optional<RecursoConsole> consultaRecurso(TDatabase& database, qint64 idApi, const QString& nome);

// Keeps a new bearer token on the account.
void gravaToken(TDatabase& database, qint64 idApi, const QString& token);

// How the log classifies an exchange by its status: the situation text and whether it must be resolved.
struct SituacaoLog {
    QString situacao;
    int resolve = 1;
};
SituacaoLog situacaoIntegracao(int status);

// The kind of exchange a log row records, written after its identifier.
enum class TipoLog { Inclusao = 0, Alteracao = 1, Consulta = 2, Exclusao = 3, Patch = 4 };
QString identificadorLog(const QString& identificador, TipoLog tipo);

// One exchange log row.
struct RegistroLog {
    QString recurso{};
    TipoLog tipo = TipoLog::Inclusao;
    QString identificador{};
    QString retorno{};
    QString envio{};
    QString chave{};
    int status = 0;
    qint64 idApi = 0;
    // The resource's new pointer; invalid leaves the pointer where it was.
    QDateTime ponteiro{};
};

// Writes the row and moves the resource's pointer, on the connection's open transaction if there is one;
// nothing when the console has no such resource. `agora` stamps the row.
void gravaLogIntegracao(TDatabase& database, const RegistroLog& registro, const QDateTime& agora);

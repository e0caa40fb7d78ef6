/*
 * Reads the integration console's tables and writes back tokens, log entries and pointers.
 * consultaRecurso joins a resource with its API into one RecursoConsole; gravaLogIntegracao uses
 * it to find the resource a log entry belongs to, classifies the HTTP status through
 * situacaoIntegracao, and inserts the row. The pointer is stored as text in formatoPonteiro, both
 * when written and when read, so the two sides must keep the same format.
 */
#include "consoleintegracao.h"

#include "sessionservices.h"
#include "sqlquery.h"

// The name is matched ignoring case within one API. If several resources share it, the one with
// the lowest id is taken, so repeated calls agree.
std::optional<RecursoConsole> consultaRecurso(TDatabase& database, qint64 idApi, const QString& nome) {
    SqlQuery consulta(database);
    consulta.prepare(QStringLiteral(
        "SELECT A.ID_INTEGRACAO_API, A.NOME, TRIM(A.DOMINIO), TRIM(A.USUARIO), TRIM(A.SENHA), "
        "TRIM(A.TOKEN), UPPER(R.NOME_RECURSO), R.STORED_PROCEDURE, R.ID_INTEGRACAO_RECURSO, "
        "R.PONTEIRO_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_RECURSO R "
        "JOIN ZORVA_MAT.INTEGRACAO_API A ON A.ID_INTEGRACAO_API = R.ID_INTEGRACAO_API "
        "WHERE UPPER(R.NOME_RECURSO) = UPPER(:nome_recurso) AND A.ID_INTEGRACAO_API = :id_integracao_api "
        "ORDER BY R.ID_INTEGRACAO_RECURSO"));
    consulta.bind(QStringLiteral("nome_recurso"), nome);
    consulta.bind(QStringLiteral("id_integracao_api"), idApi);
    consulta.exec();
    if (!consulta.next())
        return std::nullopt;
    RecursoConsole recurso;
    recurso.idIntegracaoApi = consulta.value(0).toLongLong();
    recurso.integracao = consulta.value(1).toString();
    recurso.operador = consulta.value(2).toString();
    recurso.usuario = consulta.value(3).toString();
    recurso.senha = consulta.value(4).toString();
    recurso.token = consulta.value(5).toString();
    recurso.nomeRecurso = consulta.value(6).toString();
    // The resource's target is kept in the STORED_PROCEDURE column, and recurso carries that,
    // while nomeRecurso carries the upper-cased name.
    recurso.recurso = consulta.value(7).toString();
    recurso.idIntegracaoRecurso = consulta.value(8).toLongLong();
    // A null or differently formatted pointer gives an invalid QDateTime, not an error; callers
    // must test isValid().
    recurso.dataInicial = QDateTime::fromString(consulta.value(9).toString().trimmed(), formatoPonteiro);
    return recurso;
}

// The token sits on the API row, so all resources of that API read the same one. An unknown id
// updates no row and raises nothing here.
void gravaToken(TDatabase& database, qint64 idApi, const QString& token) {
    SqlQuery atualizacao(database);
    atualizacao.prepare(QStringLiteral(
        "UPDATE ZORVA_MAT.INTEGRACAO_API SET TOKEN = :token WHERE ID_INTEGRACAO_API = :id_integracao_api"));
    atualizacao.bind(QStringLiteral("token"), token);
    atualizacao.bind(QStringLiteral("id_integracao_api"), idApi);
    atualizacao.exec();
}

// The second member is the resolve flag: 0 for 2xx, 1 for everything else. Examples: 204 is
// concluded, 404 pending at the client, 503 pending at the server. Statuses outside the ranges,
// such as 0 or 422, count as unknown. 999 is no HTTP status but the one Autenticacao reports for a
// missing login or resource.
SituacaoLog situacaoIntegracao(int status) {
    if (status >= 200 && status <= 299)
        return {QStringLiteral("Integração Concluida"), 0};
    if ((status >= 300 && status <= 414) || status == 999)
        return {QStringLiteral("Integração Pendente (Cliente)"), 1};
    if (status >= 500 && status <= 511)
        return {QStringLiteral("Integração Pendente (Servidor)"), 1};
    return {QStringLiteral("ERRO DESCONHECIDO"), 1};
}

QString identificadorLog(const QString& identificador, TipoLog tipo) {
    static const QString sufixos[] = {QStringLiteral("INCLUSÃO"), QStringLiteral("ALTERAÇÃO"),
                                      QStringLiteral("CONSULTA"), QStringLiteral("EXCLUSÃO"),
                                      QStringLiteral("PATCH")};
    // The enum value is the index, unchecked, so TipoLog and this array must keep the same order,
    // and a new type needs its suffix here.
    const QString& sufixo = sufixos[static_cast<int>(tipo)];
    return identificador.isEmpty() ? sufixo : identificador + u' ' + sufixo;
}

void gravaLogIntegracao(TDatabase& database, const RegistroLog& registro, const QDateTime& agora) {
    const std::optional<RecursoConsole> recurso = consultaRecurso(database, registro.idApi, registro.recurso);
    // A resource the console does not know is skipped silently: no log row and no pointer update.
    if (!recurso)
        return;
    const SituacaoLog situacao = situacaoIntegracao(registro.status);
    SqlQuery insercao(database);
    insercao.prepare(QStringLiteral(
        "insert into zorva_mat.integracao_log (id_integracao_log, id_integracao_recurso, timestamp_log, "
        "identificador, chave, situacao, json_envio, json_retorno, mensagem_retorno, resolve_integracao) "
        "values (:id, :recurso, :momento, :identificador, :chave, :situacao, :envio, :retorno, :mensagem, "
        ":resolve)"));
    insercao.bind(QStringLiteral("id"), ProximoSequencial(QStringLiteral("ZORVA_MAT.SQ_INTEGRACAO_LOG")));
    insercao.bind(QStringLiteral("recurso"), recurso->idIntegracaoRecurso);
    insercao.bind(QStringLiteral("momento"), agora.toString(formatoPonteiro));
    insercao.bind(QStringLiteral("identificador"), identificadorLog(registro.identificador, registro.tipo));
    insercao.bind(QStringLiteral("chave"), registro.chave);
    insercao.bind(QStringLiteral("situacao"), situacao.situacao);
    insercao.bind(QStringLiteral("envio"), registro.envio);
    insercao.bind(QStringLiteral("retorno"), registro.retorno);
    // The reply is stored twice, as json_retorno and as the message.
    insercao.bind(QStringLiteral("mensagem"), registro.retorno);
    insercao.bind(QStringLiteral("resolve"), situacao.resolve);
    insercao.exec();
    // The pointer moves whenever a valid one is given, whatever the status, so a caller that must
    // not advance it after a failure has to leave it invalid.
    if (!registro.ponteiro.isValid())
        return;
    SqlQuery ponteiro(database);
    ponteiro.prepare(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET PONTEIRO_INTEGRACAO = :ponteiro "
                                    "WHERE ID_INTEGRACAO_RECURSO = :id"));
    ponteiro.bind(QStringLiteral("ponteiro"), registro.ponteiro.toString(formatoPonteiro));
    ponteiro.bind(QStringLiteral("id"), recurso->idIntegracaoRecurso);
    ponteiro.exec();
}

/*
 * Prepares the authorization that later requests to a monitoring platform carry. Autenticacao
 * looks up the account in the console and, depending on letra(), builds either basic authorization
 * or a bearer token; the token is the stored one while it is still valid, otherwise login fetches
 * and stores a new one. The outcome is left in m_autorizacao, m_login and accessToken, so it must
 * run before a request that relies on them.
 */
#include "httpclient.h"
#include "segredos.h"
#include "trocamonitoramento.h"

namespace {

// A cached token serves this long after the login that brought it.
constexpr int validadeTokenSegundos = 120 * 60;

} // namespace

// Both results are cleared first, so after a false return no authorization from an earlier account
// remains.
bool TrocaMonitoramento::Autenticacao(qint64 idApi, const QString& recurso) {
    m_autorizacao.clear();
    m_login.reset();
    const std::optional<RecursoConsole> conta = recursoConsole(idApi, recurso);
    // Both checks run before the return: a missing resource records two pending entries, a
    // resource with a blank user or password only the first.
    bool preparada = true;
    if (!conta || conta->usuario.isEmpty() || conta->senha.isEmpty()) {
        falhaPendente(999, QStringLiteral("Authenticate"), {}, QStringLiteral("Autenticação Pendente"),
                      QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração"));
        preparada = false;
    }
    if (!conta) {
        falhaPendente(
            999, QStringLiteral("Authenticate"), {}, QStringLiteral("Recurso Pendente"),
            QStringLiteral("Atenção, recurso %1 não parametrizado na API %2, verifique no console de "
                           "Integração.")
                .arg(recurso)
                .arg(idApi));
    }
    // Nothing goes to the platform without the account's login.
    if (!preparada)
        return false;
    if (letra() != QLatin1String("P") && letra() != QLatin1String("X")) {
        m_autorizacao = basicAuthorization(conta->usuario, conta->senha);
        return true;
    }
    // An unreadable pointer gives no validity: the token is taken for expired.
    const bool tokenValido = !conta->token.isEmpty() && conta->dataInicial.isValid() &&
                             agora() <= conta->dataInicial.addSecs(validadeTokenSegundos);
    // With dataInicial at 10:00:00, the stored token is used up to and including 12:00:00; after
    // that login replaces it.
    if (tokenValido)
        accessToken = conta->token;
    else if (!login(*conta))
        return false;
    // Set only for the token platforms; with basic authorization m_login stays empty.
    m_login = conta;
    m_autorizacao = QByteArrayLiteral("Bearer ") + accessToken.toUtf8();
    return true;
}

bool TrocaMonitoramento::login(const RecursoConsole& conta) {
    QByteArray corpo;
    QByteArray tipoConteudo;
    QString campoToken;
    if (letra() == QLatin1String("X")) {
        corpo = formBody({{QStringLiteral("grant_type"), QStringLiteral("password")},
                          {QStringLiteral("username"), conta.usuario},
                          {QStringLiteral("password"), conta.senha}});
        tipoConteudo = QByteArrayLiteral("application/x-www-form-urlencoded");
        campoToken = QStringLiteral("access_token");
    } else {
        JsonOrdenado login;
        login["operationCode"] = conta.operador.toStdString();
        login["userCode"] = conta.usuario.toStdString();
        login["uuid"] = conta.senha.toStdString();
        corpo = QByteArray::fromStdString(login.dump());
        tipoConteudo = QByteArrayLiteral("application/json");
        campoToken = QStringLiteral("token");
    }
    // The pending entry and the log get the semSegredos texts; the raw body is passed only to
    // envia.
    const QString corpoGuardado = semSegredos(QString::fromUtf8(corpo));
    const Resposta resposta = envia(QByteArrayLiteral("POST"), conta.recurso.trimmed(), corpo, tipoConteudo);
    // Stays empty when the reply is not JSON, lacks the member or holds something other than a
    // string there. Each case takes the failure path below, even with status 200.
    QString token;
    try {
        const JsonOrdenado json = leJson(resposta.texto);
        if (const JsonOrdenado* valor = membroJson(json, campoToken); valor && valor->is_string())
            token = QString::fromStdString(valor->get<std::string>()).trimmed();
    } catch (const std::exception&) {
    }
    const QString retornoGuardado = semSegredos(resposta.texto);
    if (token.isEmpty()) {
        falhaPendente(resposta.status, QStringLiteral("Authenticate"), corpoGuardado,
                      QStringLiteral("Validação Token Pendente"),
                      QStringLiteral("Erro ao executar ") + retornoGuardado);
        return false;
    }
    accessToken = token;
    // Stored under the API's id, so the next Autenticacao can find it in the console instead of
    // logging in again.
    gravaToken(m_database, conta.idIntegracaoApi, token);
    gravarLogIntegracao({.recurso = QStringLiteral("Authenticate"),
                         .identificador = QStringLiteral("Atualização Token"),
                         .retorno = retornoGuardado,
                         .envio = corpoGuardado,
                         .chave = chaveRomaneio(),
                         .status = resposta.status,
                         .idApi = conta.idIntegracaoApi});
    return true;
}

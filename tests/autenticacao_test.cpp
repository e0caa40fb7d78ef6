/*
 * Checks how the exchange with the monitoring platform obtains, reuses, renews and hides its
 * access token. The tests prepare the account and settings in the database, run the login or a
 * request, then compare what the test platform received with the stored rows and the lines shown
 * to the operator. Token and login time sit in different tables, and a login updates both. The
 * cases of one test share a database and an exchange, so what a case wrote stays for the next
 * unless the loop resets it. Settings changed through SQL need a new FormShow before the exchange
 * is used.
 */
#include "messagecapture.h"
#include "monitoramentotest.h"
#include "testhelpers.h"
#include "trocamonitoramento.h"

#include <QLoggingCategory>

namespace {

// Gives the tests the two steps they combine: the login alone, and an ordinary request that needs
// the login's result. The login alone shows whether a token was reused; the request shows which
// credentials really travel.
class Autenticacao : public MonitoramentoTest {
protected:
    // Passes the API id the exchange already holds, so a test that changes the layout must let
    // FormShow run first.
    bool autentica() { return troca().Autenticacao(troca().vIdApi, QStringLiteral("Authenticate")); }
    // Sends a request of one resource with the authentication prepared.
    Resposta consultaProdutos() {
        // The last text opens the line shown when the request fails; the reply's body and a
        // pointer to the console follow it, as the refused request in ARevokedTokenIsReplacedOnce
        // expects.
        return troca().executa({.recurso = QStringLiteral("enviarProdutos"),
                                .progresso = QStringLiteral("Enviando Produto: P1"),
                                .pendente = QStringLiteral("Envio de Produto Pendente"),
                                .prefixoFalha = QStringLiteral("Atenção! Falha no Envio do Produto - ")});
    }
    // Sets the token together with the moment of its login, kept as the pointer of the
    // Authenticate resource. Both must change: the age of the token is judged by the pointer
    // alone. The first update has no WHERE, so it touches every API row.
    void tokenGuardado(const QString& token, const QString& ponteiroLogin) {
        executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET TOKEN = '%1'").arg(token));
        ponteiro(QStringLiteral("Authenticate"), ponteiroLogin);
    }
};

} // namespace

// The cached token serves until 120 minutes after the login that brought it, that moment included.
TEST_P(Autenticacao, TheCachedTokenServesForTwoHoursFromItsLogin) {
    // The clock of these tests stands at 15/12/2026 10:00:00. A login at 08:00:00 plus 120 minutes
    // gives exactly 10:00:00 and still serves; 07:59:00 gives 09:59:00 and is over. The pointer
    // "3/12/2026" would pass a text comparison, since "3" sorts after "1", but as a date it is
    // twelve days old. An empty pointer or an hour of 25 gives no moment to count from, so a login
    // follows.
    const struct {
        const char* ponteiro;
        bool reutiliza;
    } casos[] = {
        {"15/12/2026 08:00:00", true},
        {"15/12/2026 07:59:00", false},
        {"15/12/2026 09:59:59", true},
        {"3/12/2026 12:00:00", false},
        {"", false},
        {"15/12/2026 25:00:00", false},
        // Compared as moments, not as text: "03/02" sorts before "15/12" yet is a later day.
        {"03/02/2027 09:00:00", true},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.ponteiro);
        tokenGuardado(QStringLiteral("token-antigo"), QString::fromLatin1(caso.ponteiro));
        // Requests of the previous case must go, or the check for an empty list would see them.
        plataforma().esqueceRequisicoes();
        ASSERT_TRUE(autentica());
        const QString token = valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API"));
        // Reuse means no request at all and an untouched token; otherwise there is exactly one
        // login, and its token replaces the old one in the database.
        if (caso.reutiliza) {
            EXPECT_TRUE(pedidos().isEmpty()) << pedidos().join(u' ').toStdString();
            EXPECT_EQ(token, QStringLiteral("token-antigo"));
        } else {
            ASSERT_EQ(pedidos(), QStringList{QStringLiteral("POST /oauth/token")});
            EXPECT_TRUE(token.startsWith(QStringLiteral("token-"))) << token.toStdString();
            EXPECT_NE(token, QStringLiteral("token-antigo"));
            // The login starts a new validity.
            EXPECT_EQ(valor(QStringLiteral("SELECT PONTEIRO_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_RECURSO "
                                           "WHERE NOME_RECURSO = 'Authenticate'")),
                      QStringLiteral("15/12/2026 10:00:00"));
        }
        // The login is dropped from the record so that the single request left is the product one.
        // It must carry the token now stored, whether reused or new, and must not log in again.
        plataforma().esqueceRequisicoes();
        consultaProdutos();
        ASSERT_EQ(plataforma().requisicoes().size(), 1);
        EXPECT_EQ(plataforma().requisicoes().first().cabecalho("Authorization"), "Bearer " + token.toUtf8());
    }
}

// A cached token the platform revoked before its two hours is replaced by one new login, and the request
// goes once more with the new token; a platform that refuses every token gets no third try.
TEST_P(Autenticacao, ARevokedTokenIsReplacedOnce) {
    // One hour old, so the exchange trusts the token by its age and sends it; only the platform's
    // 401 reveals that it was revoked.
    tokenGuardado(QStringLiteral("token-revogado"), QStringLiteral("15/12/2026 09:00:00"));
    ASSERT_TRUE(autentica());
    // The answer is chosen just before each reply, from the token the request carries: 401 for the
    // revoked one, success for any other. The login passes through untouched, because only the
    // product path is handled here.
    plataforma().antesDeResponder([this](const RequisicaoRecebida& requisicao) {
        if (requisicao.caminho != QLatin1String("/api/produtos"))
            return;
        const bool revogado = requisicao.cabecalho("Authorization") == "Bearer token-revogado";
        plataforma().responde(
            "POST", "/api/produtos",
            revogado ? RespostaPlataforma{.status = 401, .corpo = R"({"message":"token revogado"})"}
                     : RespostaPlataforma{.corpo = R"({"success":true,"data":"p-1"})"});
    });
    EXPECT_TRUE(consultaProdutos().sucesso);
    // The order proves the recovery: refused request, one login, the same request again.
    EXPECT_EQ(pedidos(), (QStringList{"POST /api/produtos", "POST /oauth/token", "POST /api/produtos"}));
    const QString novo = valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API"));
    EXPECT_NE(novo, QStringLiteral("token-revogado"));
    EXPECT_EQ(plataforma().requisicoes().last().cabecalho("Authorization"), "Bearer " + novo.toUtf8());

    // Without the callback the fixed 401 below answers every product request, including the one
    // sent with the newly obtained token.
    plataforma().antesDeResponder(nullptr);
    plataforma().responde("POST", "/api/produtos",
                          {.status = 401, .corpo = R"({"message":"não autorizado"})"});
    plataforma().esqueceRequisicoes();
    saida().linhas.clear();
    const Resposta recusada = consultaProdutos();
    EXPECT_FALSE(recusada.sucesso);
    EXPECT_EQ(recusada.status, 401);
    // Three requests and no more: a second 401 ends the attempt instead of starting another login,
    // which would loop for as long as the platform refuses.
    EXPECT_EQ(pedidos(), (QStringList{"POST /api/produtos", "POST /oauth/token", "POST /api/produtos"}));
    EXPECT_EQ(
        saida().de(CorLog::Falha),
        QStringList{QStringLiteral(R"(Atenção! Falha no Envio do Produto - {"message":"não autorizado"}, )"
                                   "verifique no console de integração")});
}

// The password grant as the platform expects it; the exchange log, the progress log and the process's
// messages (every category enabled) keep neither the credentials nor the token.
TEST_P(Autenticacao, TheRavexLoginIsAPasswordGrantThatLeavesNoSecretBehind) {
    // Capturing starts before the debug categories are switched on, so that the login's own debug
    // messages are among those searched below.
    MessageCapture mensagens;
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=true"));
    const bool autenticou = autentica();
    // The rules are restored before the assertion: ASSERT_TRUE leaves the function on failure, and
    // debug output would otherwise stay enabled for the tests that follow.
    QLoggingCategory::setFilterRules(QString());
    ASSERT_TRUE(autenticou);
    ASSERT_EQ(plataforma().requisicoes().size(), 1);
    const RequisicaoRecebida login = plataforma().requisicoes().first();
    EXPECT_EQ(login.cabecalho("Content-Type"), "application/x-www-form-urlencoded");
    // The body is form-encoded, so the "#" of the password travels as "%23".
    EXPECT_EQ(login.corpo, "grant_type=password&username=usuario.ravex&password=Senha%23Secreta1");
    EXPECT_EQ(login.cabecalho("Authorization"), QByteArray());
    const QString token = valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API"));
    EXPECT_EQ(troca().accessToken, token);
    // The fields are resource, identifier, situation, pending flag and manifest number. The flag
    // is 0 because the login succeeded, and the number is 0 because no manifest was set.
    EXPECT_EQ(logIntegracao(), QStringList{QStringLiteral(
                                   "Authenticate|Atualização Token INCLUSÃO|Integração Concluida|0|0")});
    const QString guardado = linhas(QStringLiteral("SELECT JSON_ENVIO, JSON_RETORNO, MENSAGEM_RETORNO FROM "
                                                   "ZORVA_MAT.INTEGRACAO_LOG"))
                                 .join(u'\n');
    // Joins every place a secret could remain: the stored log, the progress lines, the body kept
    // in the exchange and the captured messages. "Senha" is searched as a fragment because it
    // matches the password both plain and percent-encoded.
    const QString tudo = guardado + saida().tudo() + troca().vJsonEnvio + mensagens.messages().join(u'\n');
    for (const QString& segredo : {QStringLiteral("Senha"), QStringLiteral("usuario.ravex"), token})
        EXPECT_FALSE(tudo.contains(segredo)) << segredo.toStdString() << " in " << tudo.toStdString();
    // Absence alone would also hold for an empty log; this shows that the body was stored, with
    // its field names kept and its values blanked.
    EXPECT_TRUE(guardado.contains(QStringLiteral("grant_type=password&username=&password=")));
}

// The log's key is the manifest's number as a whole number, also from a million up.
TEST_P(Autenticacao, TheLogKeyOfALargeManifestIsItsWholeNumber) {
    // Eight digits exceed the six significant ones of a default floating-point format, which would
    // turn the key into 1.23457e+07.
    troca().vSequencialRomaneio = 12345678;
    ASSERT_TRUE(autentica());
    EXPECT_EQ(logIntegracao(),
              QStringList{
                  QStringLiteral("Authenticate|Atualização Token INCLUSÃO|Integração Concluida|0|12345678")});
}

// A login that brings no token fails with the reply shown, its token fields blanked.
TEST_P(Autenticacao, AFailedLoginShowsTheReplyWithoutSecrets) {
    // The status does not decide alone: the second and third replies come with the default status
    // and still fail, one for an empty token, the other because an array holds no token field. The
    // HTML reply names no credential and is shown whole.
    const struct {
        RespostaPlataforma resposta;
        const char* mensagem;
    } casos[] = {
        {{.status = 401, .corpo = R"({"error":"invalid_grant","password":"Senha#Secreta1"})"},
         R"(Erro ao executar {"error":"invalid_grant","password":""})"},
        {{.corpo = R"({"access_token":""})"}, R"(Erro ao executar {"access_token":""})"},
        {{.corpo = R"(["access_token"])"}, R"(Erro ao executar ["access_token"])"},
        {{.status = 502, .corpo = "<html>Bad gateway</html>", .tipo = "text/html"},
         "Erro ao executar <html>Bad gateway</html>"},
    };
    for (const auto& caso : casos) {
        saida().linhas.clear();
        plataforma().responde("POST", "/oauth/token", caso.resposta);
        EXPECT_FALSE(autentica());
        EXPECT_EQ(saida().de(CorLog::Falha), QStringList{QString::fromUtf8(caso.mensagem)});
        EXPECT_EQ(troca().vIdentificador, QStringLiteral("Validação Token Pendente"));
        EXPECT_EQ(troca().vRecurso, QStringLiteral("Authenticate"));
        EXPECT_EQ(troca().vJsonEnvio, QStringLiteral("grant_type=password&username=&password="));
        EXPECT_TRUE(troca().vErro);
    }
    // A failed login leaves no status, no log row and no token behind, so the next attempt has to
    // log in again.
    EXPECT_EQ(troca().vStatusCode, 0);
    EXPECT_TRUE(logIntegracao().isEmpty());
    EXPECT_EQ(valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API")), QString());
}

// PathFind logs in with JSON; "uuid" (the password) and the token never reach the log.
TEST_P(Autenticacao, ThePathFindLoginIsJson) {
    executa(
        QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'P', ID_API_CARGA_PATHFIND = 1"));
    // The spaces around the domain must not reach the platform: " OP-7 " is sent as "OP-7".
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_API SET DOMINIO = ' OP-7 '"));
    // The login address is read from the resource's STORED_PROCEDURE column, which here points to
    // the test platform.
    executa(QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = '%1' "
                           "WHERE NOME_RECURSO = 'Authenticate'")
                .arg(endereco(QStringLiteral("/pathfind/login"))));
    troca().FormShow();
    ASSERT_TRUE(autentica());
    const RequisicaoRecebida login = plataforma().requisicoes().first();
    EXPECT_EQ(login.corpo, R"({"operationCode":"OP-7","userCode":"usuario.ravex","uuid":"Senha#Secreta1"})");
    EXPECT_EQ(login.cabecalho("Content-Type"), "application/json");
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT JSON_ENVIO, JSON_RETORNO FROM ZORVA_MAT.INTEGRACAO_LOG")),
        QStringList{QStringLiteral(R"({"operationCode":"OP-7","userCode":"","uuid":""}|{"token":""})")});
}

// Trafegus sends the account's credentials with every request and never logs in.
TEST_P(Autenticacao, TrafegusNeverLogsIn) {
    executa(
        QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = 1, "
                       "CODIGO_PGR_PADRAO = 'PGR-1'"));
    // A login time of 2020 would force a new login under a layout that uses tokens, so the absence
    // of one is due to the layout and not to a valid token.
    tokenGuardado(QStringLiteral("token-antigo"), QStringLiteral("01/01/2020 00:00:00"));
    troca().FormShow();
    ASSERT_TRUE(troca().ValidaParametrizacao(troca().letra()));
    ASSERT_TRUE(autentica());
    consultaProdutos();
    EXPECT_EQ(pedidos(), QStringList{QStringLiteral("POST /api/produtos")});
    // Basic authentication: user and password joined by ":" and encoded in Base64, with the "#"
    // left as it is.
    EXPECT_EQ(plataforma().requisicoes().first().cabecalho("Authorization"),
              "Basic " + QByteArray("usuario.ravex:Senha#Secreta1").toBase64());
    EXPECT_EQ(valor(QStringLiteral("SELECT TOKEN FROM ZORVA_MAT.INTEGRACAO_API")),
              QStringLiteral("token-antigo"));
    EXPECT_TRUE(logIntegracao().isEmpty());
}

// Without the login resource, or without the account's credentials, nothing is sent.
TEST_P(Autenticacao, NothingIsSentWithoutTheLoginResourceOrCredentials) {
    const QString semLogin =
        QStringLiteral("Atenção, recurso login não parametrizado no Console de Integração");
    // The cases build on each other, since no update is undone. The second restores a password so
    // that only the user is missing; the third still lacks the user and also loses the resource,
    // hence two messages. A password of spaces counts as missing.
    const struct {
        const char* preparo;
        QStringList mensagens;
    } casos[] = {
        {"UPDATE ZORVA_MAT.INTEGRACAO_API SET SENHA = '   '", {semLogin}},
        {"UPDATE ZORVA_MAT.INTEGRACAO_API SET SENHA = 'x', USUARIO = NULL", {semLogin}},
        {"DELETE FROM ZORVA_MAT.INTEGRACAO_RECURSO WHERE NOME_RECURSO = 'Authenticate'",
         {semLogin, QStringLiteral("Atenção, recurso Authenticate não parametrizado na API 1, verifique no "
                                   "console de Integração.")}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.preparo);
        saida().linhas.clear();
        executa(QString::fromLatin1(caso.preparo));
        EXPECT_FALSE(autentica());
        EXPECT_EQ(saida().de(CorLog::Falha), caso.mensagens);
        // 999 marks a request that was not sent; the console's log files it as pending on the
        // client's side.
        EXPECT_EQ(troca().vStatusCode, 999);
        EXPECT_TRUE(pedidos().isEmpty());
    }
}

// The platform's checks of the settings, each shown in red; all of them run.
TEST_P(Autenticacao, TheSettingsOfEachPlatformAreChecked) {
    const QString semApi = QStringLiteral(
        "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
        "Parâmetros Comerciais, aba Sistema Monitoramento");
    const QString semPgr = QStringLiteral("Atenção, Código PGR Padrão para comunicação com sistema de "
                                          "monitoramento não parametrizada. Verifique "
                                          "nos Parâmetros Comerciais, aba Sistema Monitoramento");
    // Each row overwrites only the columns it names, so the others keep the value of earlier rows.
    // With nothing configured, Trafegus reports both the API and the PGR code. PathFind with its
    // API set goes on to the manifest, which is 0 here and has no order with a monitoring point.
    // The unknown layout "Z" has no checks and passes.
    const struct {
        const char* parametros;
        QStringList mensagens;
    } casos[] = {
        {"LAYOUT_INTEGRACAO = 'X', ID_API_RAVEX = 1", {}},
        {"LAYOUT_INTEGRACAO = 'X', ID_API_RAVEX = NULL", {semApi}},
        {"LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = NULL, CODIGO_PGR_PADRAO = NULL", {semApi, semPgr}},
        {"LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = 1, CODIGO_PGR_PADRAO = 'PGR'", {}},
        {"LAYOUT_INTEGRACAO = 'P', ID_API_CARGA_PATHFIND = NULL", {semApi}},
        {"LAYOUT_INTEGRACAO = 'P', ID_API_CARGA_PATHFIND = 1",
         {QStringLiteral("Atenção, romaneio 0 não possui pedido com poi de monitoramento informado ")}},
        {"LAYOUT_INTEGRACAO = 'Z'", {}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.parametros);
        saida().linhas.clear();
        executa(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET %1 WHERE CODIGO_EMPRESA = 1")
                    .arg(QString::fromLatin1(caso.parametros)));
        troca().FormShow();
        // The result is true exactly when no message was shown.
        EXPECT_EQ(troca().ValidaParametrizacao(troca().letra()), caso.mensagens.isEmpty());
        EXPECT_EQ(saida().de(CorLog::Falha), caso.mensagens);
    }
}

// GoogleTest expands the parameters when the program starts, so the TEST_P written below this line
// runs as well.
INSTANTIATE_FOR_BOTH_BACKENDS(Autenticacao);

// The deployment's time-outs of the platform's requests and of a whole operation; a setting that is not a
// positive number of milliseconds leaves the default, never a limit of zero that would fail every request.
TEST_P(Autenticacao, TheTimeOutsComeFromTheDeploymentOrTheirDefaults) {
    // Both limits receive the same text, which shows their different defaults: 30000 ms for one
    // request and 900000 ms, fifteen minutes, for the operation. Surrounding spaces are accepted,
    // as " 90000 " shows.
    const struct {
        const char* valor;
        int timeout;
        int limite;
    } casos[] = {
        {"1500", 1500, 1500},  {" 90000 ", 90000, 90000}, {"0", 30000, 900000},
        {"-5", 30000, 900000}, {"abc", 30000, 900000},    {"", 30000, 900000},
    };
    for (const auto& caso : casos) {
        const EnvironmentValue timeout("ZORVA_MONITORAMENTO_TIMEOUT_MS", caso.valor);
        const EnvironmentValue limite("ZORVA_MONITORAMENTO_LIMITE_MS", caso.valor);
        const MessageCapture avisos;
        // The limits are read while the object is built, so the variables and the message capture
        // must exist before it; a shared exchange would keep the values it started with.
        const TrocaMonitoramento outra(module().Database1, saida());
        EXPECT_EQ(outra.timeout, caso.timeout) << caso.valor;
        EXPECT_EQ(outra.limiteOperacao, caso.limite) << caso.valor;
        // A warning is due exactly when the default is used, recognised here by 30000. A valid
        // case of 30000 would therefore break this comparison.
        EXPECT_EQ(avisos.contains(QStringLiteral("ZORVA_MONITORAMENTO_TIMEOUT_MS não é um número positivo")),
                  caso.timeout == 30000)
            << caso.valor;
    }
}

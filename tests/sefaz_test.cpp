/*
 * Consults a customer's state registration through a local relay and checks the result, the cache
 * in ZORVA.CACHE_CADASTRO and the texts reported on the way. The fixture builds a ConsultaCadastro
 * on the test database and records what its two callbacks receive. A test usually gives m_relay a
 * reply, runs consulta, and reads the return code, XMLCadastro, the relay's request count and the
 * cached rows. The request count is what tells an answer from the cache from a fresh one, so tests
 * that count must know what earlier consults have stored.
 */
#include "consultacadastro.h"
#include "registryanswer.h"
#include "registrytest.h"

#include <QSqlQuery>

namespace {

// Digits only, as the consult and the cache take it. The customer inserted further down has the
// same number with punctuation.
const QString cnpjCliente = QStringLiteral("12345678000190");

// Each test gets a new consult object. The relay and its settings come from the base fixture, so
// the base SetUp must have run before anything here is used.
class SefazConsult : public RegistryDatabaseTest {
protected:
    void SetUp() override {
        RegistryDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        m_sefaz = std::make_unique<ConsultaCadastro>(module().Database1);
        // In milliseconds, as the time-out messages below show. Short, so that the tests with a
        // silent or slow relay end quickly.
        m_sefaz->tempoLimiteLeitura = 300;
        // Both callbacks write to members of the fixture, which outlives m_sefaz: TearDown
        // destroys the consult first.
        m_sefaz->mostraProgresso = [this](const QString& texto) { m_progresso << texto; };
        m_sefaz->mostraCadastro = [this](const TXMLCadastro& cadastro) { m_mostrado = cadastro; };
    }
    void TearDown() override {
        // The consult was built on the module's connection, so it goes before the base fixture
        // takes its own parts down.
        m_sefaz.reset();
        RegistryDatabaseTest::TearDown();
    }

    // The defaults describe the common case, the customer in SP asked for by company 1; the return
    // code says how the consult ended.
    int consulta(const QString& cnpj = cnpjCliente, const QString& uf = QStringLiteral("SP")) {
        return m_sefaz->ConsultaCNPJ(cnpj, uf, 1);
    }
    // Replies are kept per document, so a test can prepare several. Documents without one get the
    // relay's default reply, an enabled registration, which many tests rely on.
    void responde(const QString& cnpj, const QList<RegistryRegistration>& cadastros,
                  const QString& cStat = QStringLiteral("111")) {
        m_relay.setReply(
            cnpj, {.body = registryAnswer(cStat, QStringLiteral("Consulta cadastro com uma ocorrência"),
                                          QStringLiteral("SP"), cnpj, cadastros)});
    }
    // Counts the rows of all documents, not only those of the customer.
    int linhasCache() { return count(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CACHE_CADASTRO")); }

    // What a window would show: every progress line, and the registration chosen.
    QString ultimoProgresso() const { return m_progresso.isEmpty() ? QString() : m_progresso.last(); }

    std::unique_ptr<ConsultaCadastro> m_sefaz;
    QStringList m_progresso;
    TXMLCadastro m_mostrado;
};
INSTANTIATE_FOR_BOTH_BACKENDS(SefazConsult);

TEST_P(SefazConsult, AsksTheRelayOfTheSessionsCompanyAndShowsTheRegistration) {
    RegistryRegistration r = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
    r.xNome = QStringLiteral("Mercado Bom Preço");
    r.xCpl = QStringLiteral("Loja 3");
    responde(cnpjCliente, {r});
    // The company code given is not the one whose relay settings are used.
    EXPECT_EQ(m_sefaz->ConsultaCNPJ(cnpjCliente, QStringLiteral("SP"), 99), 0);
    // Company 99 is remembered as given, yet the request below has the CNPJ and the group of the
    // session's company.
    EXPECT_EQ(m_sefaz->codigoEmpresa(), 99);
    EXPECT_EQ(m_sefaz->documento(), cnpjCliente);

    // Fatal on purpose: with no request in the list, first() on the next line would have nothing
    // to return.
    ASSERT_EQ(m_relay.requestCount(), 1);
    const RelayRequest pedido = m_relay.requests().first();
    EXPECT_EQ(pedido.grupo, QStringLiteral("7"));
    EXPECT_EQ(pedido.cnpj, QString::fromLatin1(cnpjEmpresa));
    EXPECT_EQ(pedido.cnpjConsCad, cnpjCliente);
    EXPECT_EQ(pedido.uf, QStringLiteral("SP"));
    EXPECT_EQ(pedido.encodeHeader, QStringLiteral("true"));
    EXPECT_EQ(pedido.cnpjHeader, QString::fromLatin1(cnpjEmpresa));
    EXPECT_EQ(pedido.grupoHeader, QStringLiteral("7"));
    EXPECT_TRUE(pedido.authorized);

    // The result is checked twice, in the object's own XMLCadastro and in the copy that the
    // callback received, since a window only sees the second.
    const TXMLCadastro& xml = m_sefaz->XMLCadastro;
    EXPECT_EQ(xml.SituacaoRetorno, QStringLiteral("111"));
    EXPECT_EQ(xml.Nome, QStringLiteral("Mercado Bom Preço"));
    EXPECT_EQ(xml.CEP, QStringLiteral("01001-000"));
    EXPECT_EQ(m_sefaz->NomeDocumento(), QStringLiteral("CNPJ"));
    EXPECT_EQ(m_mostrado.Nome, QStringLiteral("Mercado Bom Preço"));
    // The complement, Loja 3, comes between the street and the number.
    EXPECT_EQ(enderecoCadastro(m_mostrado), QStringLiteral("Rua das Flores, Loja 3 100 Centro São Paulo-SP"));
    EXPECT_EQ(m_mostrado.CEP, QStringLiteral("01001-000"));
    EXPECT_EQ(ultimoProgresso(), QStringLiteral("Retorno: 111 - Consulta cadastro com uma ocorrência"));
}

TEST_P(SefazConsult, BaseAddressGetsHttpOnlyWhenTheHostNamesNoScheme) {
    for (const QString& hostText :
         {QStringLiteral("127.0.0.1"), QStringLiteral(" 127.0.0.1 "), QStringLiteral("http://127.0.0.1"),
          QStringLiteral(" HTTP://127.0.0.1")}) {
        setRelayAddress(hostText, m_relay.port());
        // The document changes with the request count, from 10 to 13, so no consult is answered
        // from the cache and all four forms of the address must really reach the relay.
        EXPECT_EQ(consulta(QStringLiteral("1") + QString::number(m_relay.requestCount())), 0)
            << qPrintable(hostText);
    }
    EXPECT_EQ(m_relay.requestCount(), 4);
}

TEST_P(SefazConsult, NotEnabledRegistrationGivesOneAndOtherStatusesNoRegistration) {
    RegistryRegistration inativo = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
    inativo.cSit = QStringLiteral("0");
    responde(cnpjCliente, {inativo});
    // The registration exists but its situation is 0. That is an answer in its own right,
    // different from the missing registration below.
    EXPECT_EQ(consulta(), cadastroNaoHabilitado);
    EXPECT_EQ(m_sefaz->XMLCadastro.SituacaoCadastro, QStringLiteral("0"));

    responde(QStringLiteral("99999999000191"), {}, QStringLiteral("259"));
    // Status 259 comes with no registration at all; the status is still kept for the caller to
    // show.
    EXPECT_EQ(consulta(QStringLiteral("99999999000191")), semCadastro);
    EXPECT_EQ(m_sefaz->XMLCadastro.SituacaoRetorno, QStringLiteral("259"));
    // A new consult starts from an empty result.
    EXPECT_EQ(m_sefaz->XMLCadastro.Nome, QString());
}

TEST_P(SefazConsult, SecondConsultWithinADayAsksNothing) {
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(consulta(), 0);
    // Two consults, one request: the second was answered from the cache, and the next line shows
    // that it still fills the registration.
    EXPECT_EQ(m_relay.requestCount(), 1);
    EXPECT_FALSE(m_sefaz->XMLCadastro.Nome.isEmpty());
    // The state is part of the key.
    EXPECT_EQ(consulta(cnpjCliente, QStringLiteral("MG")), 0);
    EXPECT_EQ(m_relay.requestCount(), 2);
    // A reply cached more than a day ago is asked again.
    host().exec(QStringLiteral("UPDATE ZORVA.CACHE_CADASTRO SET DATA = '%1'")
                    .arg(QDateTime::currentDateTime()
                             .addSecs(-25 * 3600)
                             .toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    // The update has no condition, so it aged the rows of both states to 25 hours. This consult is
    // for SP and makes the third request.
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(m_relay.requestCount(), 3);
}

// Only the registry's answer about the document holds for a day: a reply too long to keep, a passing state
// of the registry's service, and anything that is no answer at all are used once and asked again.
TEST_P(SefazConsult, RepliesThatDoNotHoldForADayAreUsedButNotCached) {
    RegistryRegistration longo = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
    // The name alone has 4000 characters, so the reply around it is certain to be longer than
    // that.
    longo.xFant = QString(4000, u'x');
    // A registration without cSit cannot be called enabled or not, so a reply that contains one
    // counts as no answer, even beside a complete one.
    RegistryRegistration semSituacao = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
    semSituacao.cSit.clear();
    // Builds a reply with a status and a reason but no registration, the form in which the
    // registry reports on its own service.
    const auto servico = [](const char* cStat, const char* xMotivo) {
        return RelayReply{.body = registryAnswer(QString::fromLatin1(cStat), QString::fromLatin1(xMotivo),
                                                 QStringLiteral("SP"), cnpjCliente, {})};
    };
    // Each case gives the reply and the code that both consults must return. Being used and being
    // cached are separate matters: the long reply still gives an enabled registration, and 108
    // still gives no registration, but neither is stored.
    const struct {
        const char* nome;
        RelayReply reply;
        int resultado;
    } cases[] = {
        {"over 4000 characters",
         {.body = registryAnswer(QStringLiteral("111"), {}, QStringLiteral("SP"), cnpjCliente, {longo})},
         cadastroHabilitado},
        {"service paralysed for a moment", servico("108", "Servico Paralisado Momentaneamente"), semCadastro},
        {"service paralysed", servico("109", "Servico Paralisado sem Previsao"), semCadastro},
        {"registry's own error", servico("999", "Erro nao catalogado"), semCadastro},
        {"without a status",
         {.body = QStringLiteral("<retConsCad><xMotivo>Sem status</xMotivo></retConsCad>")},
         semResposta},
        {"relay error", {.body = QStringLiteral("EXCEPTION|Servico indisponivel;")}, semResposta},
        {"one registration without its situation",
         {.body =
              registryAnswer(QStringLiteral("111"), {}, QStringLiteral("SP"), cnpjCliente, {semSituacao})},
         semResposta},
        {"one registration announced, none listed", servico("111", "Consulta cadastro com uma ocorrencia"),
         semResposta},
        {"several registrations, one without its situation",
         {.body = registryAnswer(QStringLiteral("112"), {}, QStringLiteral("SP"), cnpjCliente,
                                 {enabledRegistration(cnpjCliente, QStringLiteral("SP")), semSituacao})},
         semResposta},
        {"a status that is no code", servico("11x", "Consulta cadastro"), semResposta},
        {"another service's page",
         {.body = QStringLiteral("<html><body>Gateway Timeout</body></html>")},
         semResposta},
    };
    for (const auto& c : cases) {
        m_relay.setReply(cnpjCliente, c.reply);
        // Counted anew for each case, because the requests add up over the loop.
        const int antes = m_relay.requestCount();
        EXPECT_EQ(consulta(), c.resultado) << c.nome;
        EXPECT_EQ(consulta(), c.resultado) << c.nome;
        // Both consults had to ask, which shows that the first left nothing for the second to use.
        EXPECT_EQ(m_relay.requestCount(), antes + 2) << c.nome;
        EXPECT_EQ(linhasCache(), 0) << c.nome;
    }
    // The loop ended with another reply in place, so the long one is set again, to show that it is
    // used in full and not cut at the cache's limit.
    m_relay.setReply(cnpjCliente, cases[0].reply);
    consulta();
    EXPECT_EQ(m_sefaz->XMLCadastro.Fantasia, longo.xFant);
}

TEST_P(SefazConsult, StoringAReplyPurgesRowsOfTheDayBeforeYesterdayAndOlder) {
    // The limit of the purge: midnight at the start of the day before yesterday. A row dated
    // exactly then is purged; one dated a second later stays.
    const QDateTime inicio(QDate::currentDate().addDays(-2), QTime(0, 0));
    const auto insere = [&](const QString& cnpj, const QDateTime& data) {
        host().exec(
            QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('%1', 'SP', "
                           "'<cStat>111</cStat>', '%2')")
                .arg(cnpj, data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    };
    insere(QStringLiteral("1"), inicio.addDays(-1));
    insere(QStringLiteral("2"), inicio);
    insere(QStringLiteral("3"), inicio.addSecs(1));
    // At 30 hours this row is too old to answer the consult but too recent for the purge, whose
    // limit is at least 48 hours back. It goes only because the new reply for the same document
    // replaces it.
    insere(cnpjCliente, QDateTime::currentDateTime().addSecs(-30 * 3600));
    EXPECT_EQ(consulta(), 0);
    QStringList guardados;
    QSqlQuery query(db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT CNPJ FROM ZORVA.CACHE_CADASTRO ORDER BY CNPJ")));
    while (query.next())
        guardados << query.value(0).toString();
    // The consulted document keeps one row only: the new one.
    EXPECT_EQ(guardados, (QStringList{cnpjCliente, QStringLiteral("3")}));
}

TEST_P(SefazConsult, SeveralRegistrationsUseTheCustomersRegistrationNumber) {
    // Both numbers are stored with punctuation. The consult has to find the customer by
    // 12345678000190 and match the registration 123456789110, which come without it.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, CGC, INSCRICAO_ESTADUAL) "
        "VALUES (10, 'Cliente', '12.345.678/0001-90', '123.456.789.110')"));
    // The registrations differ in number, situation and name, so the name found in the result
    // tells which one was chosen.
    const auto cadastro = [](const char* ie, const char* cSit, const char* nome) {
        RegistryRegistration r = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
        r.ie = QString::fromLatin1(ie);
        r.cSit = QString::fromLatin1(cSit);
        r.xNome = QString::fromLatin1(nome);
        r.cep = QStringLiteral("13015904");
        return r;
    };
    responde(cnpjCliente,
             {cadastro("111", "0", "Primeira"), cadastro("123456789110", "0", "Segunda"),
              cadastro("333", "1", "Terceira")},
             QStringLiteral("112"));
    // The second registration has the customer's number and is chosen although it is not enabled,
    // hence 1. Taking the enabled third one would have given 0.
    EXPECT_EQ(consulta(), 1);
    EXPECT_EQ(m_sefaz->XMLCadastro.Nome, QStringLiteral("Segunda"));
    EXPECT_EQ(m_sefaz->XMLCadastro.IE, QStringLiteral("123456789110"));
    // The postal code arrives as 13015904 and gets its dash after the fifth digit.
    EXPECT_EQ(m_sefaz->XMLCadastro.CEP, QStringLiteral("13015-904"));
    EXPECT_EQ(m_sefaz->XMLCadastro.SituacaoRetorno, QStringLiteral("112"));

    // No customer has this document, so there is no number to match; the first registration is
    // taken, and it is enabled, hence 0.
    const QString outro = QStringLiteral("22333444000155");
    responde(outro, {cadastro("111", "1", "Primeira"), cadastro("123456789110", "0", "Segunda")},
             QStringLiteral("112"));
    EXPECT_EQ(consulta(outro), 0);
    EXPECT_EQ(m_sefaz->XMLCadastro.Nome, QStringLiteral("Primeira"));
}

TEST_P(SefazConsult, DashedCityNameIsLookedUpByItsCode) {
    RegistryRegistration r = enabledRegistration(cnpjCliente, QStringLiteral("SP"));
    // A dash stands where the city name should be, so the name has to come from the city code;
    // CAMPINAS appears nowhere in the reply.
    r.xMun = QStringLiteral("-");
    r.cMun = QStringLiteral("3509502");
    responde(cnpjCliente, {r});
    EXPECT_EQ(consulta(), 0);
    EXPECT_EQ(m_sefaz->XMLCadastro.Cidade, QStringLiteral("CAMPINAS"));
}

TEST_P(SefazConsult, RelayExceptionTextIsTheReason) {
    // What stands after the bar becomes the reason, without the semicolon: Erro;x turns into
    // Errox. The raw text stays available in XML.
    m_relay.setReply(cnpjCliente, {.body = QStringLiteral("EspdManNFeException|Erro;x")});
    EXPECT_EQ(consulta(), semResposta);
    EXPECT_EQ(m_sefaz->XMLCadastro.MotivoRetorno, QStringLiteral("Errox"));
    EXPECT_EQ(m_sefaz->XMLCadastro.SituacaoRetorno, QString());
    EXPECT_EQ(m_sefaz->XMLCadastro.XML, QStringLiteral("EspdManNFeException|Erro;x"));
    // The two spaces are right: the status between them is empty, since an exception text has
    // none.
    EXPECT_EQ(ultimoProgresso(), QStringLiteral("Retorno:  - Errox"));
}

// A cached reply that does not hold for the day (kept by an older version, say) is asked again.
TEST_P(SefazConsult, ACachedReplyThatDoesNotHoldForTheDayIsAskedAgain) {
    for (const QString& guardada : {QStringLiteral("<cStat>109</cStat>"),
                                    QStringLiteral("<cStat>111</cStat><infCad><IE>1</IE></infCad>")}) {
        // The first round's consult stores a good reply. Left in place, it could answer the second
        // round without a request.
        host().exec(QStringLiteral("DELETE FROM ZORVA.CACHE_CADASTRO"));
        host().exec(
            QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES ('%1', 'SP', '%2')")
                .arg(cnpjCliente, guardada));
        // Taken after the row is prepared, so the one request counted below belongs to this
        // consult.
        const int antes = m_relay.requestCount();
        // The relay's default reply is an enabled registration, so this code can only come from
        // the relay and not from either stored text.
        EXPECT_EQ(consulta(), cadastroHabilitado) << qPrintable(guardada);
        EXPECT_EQ(m_relay.requestCount(), antes + 1) << qPrintable(guardada);
    }
}

// When one of its statements fails, the cache is left as it was: no purge, the document's earlier row kept.
TEST_P(SefazConsult, StoringAReplyIsAllOrNothing) {
    const auto insere = [&](const QString& cnpj, const QDateTime& data) {
        host().exec(
            QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML, DATA) VALUES ('%1', 'SP', "
                           "'<cStat>259</cStat>', '%2')")
                .arg(cnpj, data.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"))));
    };
    // Old enough for the purge, so its survival shows that the purge was undone together with the
    // failed insert.
    insere(QStringLiteral("1"), QDateTime::currentDateTime().addDays(-5));
    // Past its day, so the consult asks the relay and then tries to replace this row.
    insere(cnpjCliente, QDateTime::currentDateTime().addSecs(-30 * 3600));
    // Makes the insert of the customer's new row fail. It has to come after the two inserts above,
    // since the second of them would be refused too.
    host().failWrite(QStringLiteral("TRAVA_CACHE"), QStringLiteral("INSERT"), QStringLiteral("ZORVA"),
                     QStringLiteral("CACHE_CADASTRO"), QStringLiteral("NEW.CNPJ = '%1'").arg(cnpjCliente));
    // The relay did answer, but the failure to store its reply turns the whole consult into no
    // answer, with the database's text as the reason.
    EXPECT_EQ(consulta(), semResposta);
    EXPECT_TRUE(m_sefaz->XMLCadastro.MotivoRetorno.contains(QStringLiteral("travado")))
        << qPrintable(m_sefaz->XMLCadastro.MotivoRetorno);
    // Both earlier rows are still there, and the next check shows that one of them is the
    // customer's.
    EXPECT_EQ(linhasCache(), 2);
    EXPECT_EQ(
        count(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CACHE_CADASTRO WHERE CNPJ = '%1'").arg(cnpjCliente)),
        1);
}

// Every failure comes back as no answer with its reason, a silent relay at the time-out, and nothing is
// raised; the relay's password shows nowhere, not even to another host a redirect names.
TEST_P(SefazConsult, FailuresGiveNoAnswerWithTheReason) {
    // Started and stopped only to get a port on which nothing listens any more; a connection to it
    // is refused at once.
    PeerServer fechado;
    fechado.start();
    const int portaFechada = fechado.port();
    fechado.stop();
    // Expects the same user and password as the first relay, so it would answer if they were
    // passed on. The 401 of the redirect case shows that they were not.
    RegistryRelay outroHost(QString::fromLatin1(usuario), QString::fromLatin1(senha), "127.0.0.2");
    outroHost.start();
    const QString relay = QStringLiteral("http://127.0.0.1:%1").arg(m_relay.port());
    // Each case brings one fault about through prepara and gives the exact reason expected. The
    // oversized reply has 1048577 characters, one more than the limit allows. The case that
    // deletes the settings comes last, so no other case runs without them.
    const struct {
        const char* nome;
        std::function<void()> prepara;
        QString motivo;
    } cases[] = {
        {"time-out",
         [&] {
             // Two minutes are far beyond the time-out of 300 ms, so the test ends quickly only if
             // the consult gives up by itself.
             m_relay.setReply(cnpjCliente, {.body = QStringLiteral("<cStat>111</cStat>"),
                                            .delay = std::chrono::minutes(2)});
         },
         QStringLiteral("Tempo limite de 300 ms esgotado aguardando resposta de ") + relay},
        {"refused connection", [&] { setRelayAddress(QStringLiteral("127.0.0.1"), portaFechada); },
         QStringLiteral("Conexão recusada por http://127.0.0.1:%1").arg(portaFechada)},
        {"wrong credentials", [&] { setRelayPassword(QStringLiteral("outra")); },
         QStringLiteral("Erro HTTP 401 Unauthorized")},
        {"relay answers 500",
         [&] { m_relay.setReply(cnpjCliente, {.status = 500, .body = QStringLiteral("falhou")}); },
         QStringLiteral("Erro HTTP 500 Internal Server Error")},
        {"redirect to another host",
         [&] { m_relay.setReply(cnpjCliente, {.redirectTo = outroHost.baseUrl()}); },
         QStringLiteral("Erro HTTP 401 Unauthorized")},
        {"reply over 1 MiB", [&] { m_relay.setReply(cnpjCliente, {.body = QString(1024 * 1024 + 1, u'x')}); },
         QStringLiteral("A resposta de %1 excede o limite de 1048576 bytes").arg(relay)},
        {"no relay settings", [&] { host().exec(QStringLiteral("DELETE FROM ZORVA_NFE.PARAMETROS")); },
         QStringLiteral("Parametros NFE não configurado para a empresa")},
    };
    for (const auto& c : cases) {
        // Earlier cases change the address and the password, so both are put right before the next
        // fault is prepared.
        setRelayAddress(QStringLiteral("127.0.0.1"), m_relay.port());
        setRelayPassword(QString::fromLatin1(senha));
        c.prepara();
        // 0 is the code of an enabled registration, so a consult that raised and never assigned a
        // code fails the next check as well.
        int resultado = 0;
        EXPECT_NO_THROW(resultado = consulta()) << c.nome;
        EXPECT_EQ(resultado, semResposta) << c.nome;
        EXPECT_EQ(m_sefaz->XMLCadastro.MotivoRetorno, c.motivo) << c.nome;
        EXPECT_EQ(m_sefaz->XMLCadastro.SituacaoRetorno, QString()) << c.nome;
        // m_progresso is not emptied between cases, so each round looks again at all the lines
        // reported so far, together with the registration last shown.
        for (const QString& texto : m_progresso + QStringList{m_mostrado.Nome, enderecoCadastro(m_mostrado)})
            EXPECT_FALSE(texto.contains(QString::fromLatin1(senha))) << c.nome;
    }
    EXPECT_EQ(linhasCache(), 0);
    // The other host was asked without the relay's credentials.
    ASSERT_EQ(outroHost.requestCount(), 1);
    EXPECT_EQ(outroHost.requests().first().authorization, QString());
}

// A relay that sends its reply a byte at a time is never silent for long, yet the consult ends at its
// time-out, long before the reply would.
TEST_P(SefazConsult, ATricklingRelayEndsAtTheTimeOut) {
    // At 100 ms a byte, about three bytes arrive within 300 ms. A limit on silence alone would
    // never be reached, because each gap is shorter than the time-out; the limit has to cover the
    // whole reply.
    m_relay.setReply(cnpjCliente,
                     {.body = registryAnswer(QStringLiteral("111"), {}, QStringLiteral("SP"), cnpjCliente,
                                             {enabledRegistration(cnpjCliente, QStringLiteral("SP"))}),
                      .trickle = std::chrono::milliseconds(100)});
    EXPECT_EQ(consulta(), semResposta);
    EXPECT_EQ(m_sefaz->XMLCadastro.MotivoRetorno,
              QStringLiteral("Tempo limite de 300 ms esgotado aguardando resposta de http://127.0.0.1:%1")
                  .arg(m_relay.port()));
    // The part that had arrived is not stored.
    EXPECT_EQ(linhasCache(), 0);
}

TEST_P(SefazConsult, UnreadableSettingsEndInAFailedConnectionLabel) {
    // Without the table, reading the settings is itself an error, unlike the deleted row above,
    // which is reported as settings not configured.
    host().exec(QStringLiteral("DROP TABLE ZORVA_NFE.PARAMETROS"));
    int resultado = 0;
    EXPECT_NO_THROW(resultado = consulta());
    EXPECT_EQ(resultado, semResposta);
    EXPECT_EQ(ultimoProgresso(), QStringLiteral("Conexão com eDoc falhou"));
    // The wording comes from the database and differs between the backends, so it is only required
    // not to be empty.
    EXPECT_FALSE(m_sefaz->XMLCadastro.MotivoRetorno.isEmpty());
    // The consult stops at the settings and never contacts the relay.
    EXPECT_EQ(m_relay.requestCount(), 0);
}

} // namespace

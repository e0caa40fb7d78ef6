/*
 * Tests the walk over pending orders without any screen: the list is a vector in memory, the
 * outcome goes to a plain table, and the relay is a fake with prepared replies. A test sets the
 * replies, calls pedidos to fill the list and insert the matching database rows, and then runs
 * consultarDadosSefaz. Results are read from four places: the outcome table, the marks left in the
 * list, the database rows and the relay's log of requests. Running the check twice on one object
 * separates what is remembered for the day from what is remembered within a single check.
 */
#include "consultacadastro.h"
#include "consultaclientespedidos.h"
#include "pedidospendentes.h"
#include "registryanswer.h"
#include "registrytest.h"
#include "tabelaconsulta.h"

#include <QSqlQuery>
#include <functional>

namespace {

// The two texts a history row can carry here: this one when the registry could not be asked, the
// other when it gave an answer, whatever that answer was.
const QString naoConsultado = QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da "
                                             "Expedição por problemas com conexão na Internet.");
const QString automatica = QStringLiteral("Consulta Automática Sefaz");

// One pending order as the check reads it; a company of São Paulo whose category asks for the check, ticked.
struct Pedido {
    // The members without a default are the ones a test has to name; the rest describe the common
    // case, and a test overrides one where it matters, as with uf for the order from MG.
    qint64 numero;
    qint64 cliente;
    QString cgc;
    QString uf = QStringLiteral("SP");
    QString tipoPessoa = QStringLiteral("J");
    bool marcado = true;
};

// The pending list in memory.
class PedidosEmMemoria final : public PedidosPendentes {
public:
    // Public so that the fixture can fill it and a test can set the marks again between two
    // checks.
    QList<Pedido> pedidos;

    int linhas() const override { return int(pedidos.size()); }
    // Answers by column name, as a query would. A name not listed gives an invalid QVariant, and
    // the row must be within range.
    QVariant valor(int linha, const QString& coluna) const override {
        const Pedido& p = pedidos.at(linha);
        // The representative, the company and the request for the check are the same on every row,
        // so no order here is passed over because of its category.
        const QHash<QString, QVariant> valores = {
            {QStringLiteral("SEQUENCIAL_PEDIDO"), p.numero},
            {QStringLiteral("CODIGO_CLIENTE"), p.cliente},
            {QStringLiteral("REPRESENTANTE"), QStringLiteral("Ana")},
            {QStringLiteral("TIPO_PESSOA"), p.tipoPessoa},
            {QStringLiteral("CGC"), p.cgc},
            {QStringLiteral("UF"), p.uf},
            {QStringLiteral("CODIGO_EMPRESA"), 1},
            {QStringLiteral("CONSULTA_SEFAZ"), 1},
        };
        return valores.value(coluna);
    }
    bool marcado(int linha) const override { return pedidos.at(linha).marcado; }
    // Clears the mark and leaves the row in place, so row numbers stay valid while the check is
    // walking the list.
    void desmarca(int linha) override { pedidos[linha].marcado = false; }
};

// The check of a list of orders held in memory, each with its row in ZORVA_VEN.PEDIDO, against the fake
// relay.
class ConsultaPedidos : public RegistryDatabaseTest {
protected:
    void SetUp() override {
        RegistryDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The check is built on this consult object and on the fixture's list and table. The list
        // is still empty at this point; tests fill it later, and the check sees those orders.
        m_sefaz = std::make_unique<ConsultaCadastro>(module().Database1);
        m_sefaz->tempoLimiteLeitura = 300;
        m_consulta =
            std::make_unique<ConsultaClientesPedidos>(module().Database1, *m_sefaz, m_pedidos, m_tabela);
    }
    void TearDown() override {
        // Released in the reverse order of creation, since the check uses the consult object.
        m_consulta.reset();
        m_sefaz.reset();
        RegistryDatabaseTest::TearDown();
    }

    // Puts the orders in the list and gives each a row in the database, where the check writes its
    // situation. Call it once per test: a second call with the same numbers would insert them
    // again.
    void pedidos(const QList<Pedido>& lista) {
        m_pedidos.pedidos = lista;
        for (const Pedido& p : lista)
            host().exec(
                QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                               "CODIGO_CLIENTE) VALUES (%1, 1, 'A', %2)")
                    .arg(p.numero)
                    .arg(p.cliente));
    }
    // A registration is included with status 111 alone. For any other status the reply has none,
    // and cSit then has no effect.
    void responde(const QString& cnpj, const QString& cStat, const QString& cSit = QStringLiteral("1")) {
        RegistryRegistration r = enabledRegistration(cnpj, QStringLiteral("SP"));
        r.cSit = cSit;
        m_relay.setReply(cnpj,
                         {.body = registryAnswer(
                              cStat, QStringLiteral("Motivo"), QStringLiteral("SP"), cnpj,
                              cStat == QStringLiteral("111") ? QList{r} : QList<RegistryRegistration>{})});
    }
    // Counts requests by document whatever the state asked about, so the same document in SP and
    // MG counts as two.
    int perguntasSobre(const QString& cnpj) const {
        int vezes = 0;
        for (const RelayRequest& pedido : m_relay.requests())
            vezes += pedido.cnpjConsCad == cnpj;
        return vezes;
    }
    QList<qint64> marcados() const {
        QList<qint64> numeros;
        for (const Pedido& p : m_pedidos.pedidos) {
            if (p.marcado)
                numeros << p.numero;
        }
        return numeros;
    }
    // The outcome rows as "order|situation|blocked|colour".
    QStringList desfecho() const {
        QStringList linhas;
        for (const LinhaConsulta& linha : m_tabela.linhas())
            linhas << QStringList{QString::number(linha.PEDIDO), linha.SITUACAO, linha.BLOQUEADO, linha.COR}
                          .join(u'|');
        return linhas;
    }
    QStringList coluna(const QString& sql) {
        QStringList valores;
        QSqlQuery query(db());
        EXPECT_TRUE(query.exec(sql)) << qPrintable(sql);
        while (query.next())
            valores << (query.isNull(0) ? QStringLiteral("<null>") : query.value(0).toString());
        return valores;
    }
    // Gives a hyphen when nothing was recorded and an empty string when the order has no row at
    // all.
    QString situacao(qint64 pedido) {
        return coluna(QStringLiteral("SELECT COALESCE(SITUACAO_SINTEGRA, '-') FROM ZORVA_VEN.PEDIDO WHERE "
                                     "SEQUENCIAL_PEDIDO = %1")
                          .arg(pedido))
            .value(0);
    }
    // All history texts of one customer in the order they were written; several orders of a
    // customer give several entries.
    QStringList historicos(qint64 cliente) {
        return coluna(
            QStringLiteral("SELECT HISTORICO FROM ZORVA_FIN.OCORRENCIA_CLIENTE WHERE CODIGO_CLIENTE = %1 "
                           "ORDER BY SEQUENCIAL_OCORRENCIA_CLIENTE")
                .arg(cliente));
    }

    // Declared before the check so that they outlive it.
    PedidosEmMemoria m_pedidos;
    TabelaConsulta m_tabela;
    std::unique_ptr<ConsultaCadastro> m_sefaz;
    std::unique_ptr<ConsultaClientesPedidos> m_consulta;
};
INSTANTIATE_FOR_BOTH_BACKENDS(ConsultaPedidos);

// What the registry says, or that it said nothing, decides each order's records; a customer the registry
// knows without a registration is exempt, one it could not be asked about is not consulted. The day's
// cache keeps the registry's answers about documents only: a second check asks again about the rest.
TEST_P(ConsultaPedidos, EachAnswerOrItsAbsenceHasItsOutcome) {
    // Gives every case a document of its own, derived from its customer number, so no case can be
    // answered from another's cached reply.
    const auto cnpj = [](int cliente) { return QStringLiteral("%1000190").arg(10000000 + cliente); };
    // Tied to customer 9 because the case that uses it is the ninth in the table; inserting a case
    // before that one means changing this number.
    RegistryRegistration semSituacao = enabledRegistration(cnpj(9), QStringLiteral("SP"));
    semSituacao.cSit.clear();
    // Each case has a label for failure messages, the reply to prepare, the end of the expected
    // outcome row, the situation and history text expected in the database, and whether a second
    // check should find the answer in the cache.
    const struct {
        const char* nome;
        std::function<void(const QString& cnpj)> relay;
        QString situacao;
        QString sintegra;
        QString historico;
        bool guardada;
    } cases[] = {
        {"enabled", [&](const QString& c) { responde(c, QStringLiteral("111")); },
         QStringLiteral("HABILITADO|NÃO|Green"), QStringLiteral("H"), automatica, true},
        {"not enabled", [&](const QString& c) { responde(c, QStringLiteral("111"), QStringLiteral("0")); },
         QStringLiteral("BLOQUEADO|SIM|Red"), QStringLiteral("B"), automatica, true},
        {"not registered in the state", [&](const QString& c) { responde(c, QStringLiteral("259")); },
         QStringLiteral("ISENTO|NÃO|Green"), QStringLiteral("H"), automatica, true},
        {"registry paralysed", [&](const QString& c) { responde(c, QStringLiteral("109")); },
         QStringLiteral("ISENTO|NÃO|Green"), QStringLiteral("H"), automatica, false},
        {"relay answers 500", [&](const QString& c) { m_relay.setReply(c, {.status = 500}); },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
        {"relay exception",
         [&](const QString& c) {
             m_relay.setReply(c, {.body = QStringLiteral("EXCEPTION|Certificado vencido;")});
         },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
        {"reply without a status",
         [&](const QString& c) {
             // Well formed, but without a status there is nothing to decide on, so it counts as no
             // answer.
             m_relay.setReply(c, {.body = QStringLiteral("<retConsCad></retConsCad>")});
         },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
        {"garbled status",
         [&](const QString& c) {
             // The third character of the status is a control character, so the reply must not be
             // taken for a 111.
             m_relay.setReply(c, {.body = QStringLiteral("<cStat>11\x01</cStat>\xff")});
         },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
        {"one registration without its situation",
         [&](const QString& c) {
             // Status 111 alone is not enough: with the registration's cSit empty, the customer is
             // neither enabled nor blocked.
             m_relay.setReply(c, {.body = registryAnswer(QStringLiteral("111"), {}, QStringLiteral("SP"), c,
                                                         {semSituacao})});
         },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
        {"silent relay",
         [&](const QString& c) {
             // The body would do as an answer, but it comes five seconds late, after the time-out
             // has ended the question.
             m_relay.setReply(
                 c, {.body = QStringLiteral("<cStat>111</cStat>"), .delay = std::chrono::seconds(5)});
         },
         QStringLiteral("NAO CONSULTADO|NÃO|clBlack"), QStringLiteral("N"), naoConsultado, false},
    };
    QList<Pedido> lista;
    int cliente = 0;
    for (const auto& c : cases) {
        ++cliente;
        c.relay(cnpj(cliente));
        // Customer n gets order 100 + n, so the tenth case is order 110 and row n - 1 of the
        // outcome belongs to case n.
        lista << Pedido{.numero = 100 + cliente, .cliente = cliente, .cgc = cnpj(cliente)};
    }
    pedidos(lista);

    m_consulta->consultarDadosSefaz();
    int naoConsultados = 0;
    cliente = 0;
    for (const auto& c : cases) {
        ++cliente;
        const qint64 numero = 100 + cliente;
        // Using value instead of at makes a missing row an empty string, which fails the
        // comparison with the case's name instead of stopping the run.
        EXPECT_EQ(desfecho().value(cliente - 1), QString::number(numero) + u'|' + c.situacao) << c.nome;
        EXPECT_EQ(situacao(numero), c.sintegra) << c.nome;
        EXPECT_EQ(historicos(cliente), QStringList{c.historico}) << c.nome;
        // Only a blocked customer's order leaves the remittance.
        EXPECT_EQ(marcados().contains(numero), c.sintegra != QStringLiteral("B")) << c.nome;
        // The cases that expect the no-connection text are the last six, so the count reaches 6.
        // The paralysed registry is not among them, as it did give an answer.
        naoConsultados += c.historico == naoConsultado;
    }
    EXPECT_EQ(m_consulta->qtdeNaoConsultado, naoConsultados);
    EXPECT_EQ(m_consulta->sMsg, QStringLiteral("2"));

    // The first check unticked the blocked order 102; with its mark back, the second check walks
    // the same ten orders.
    for (Pedido& p : m_pedidos.pedidos)
        p.marcado = true;
    m_consulta->consultarDadosSefaz();
    cliente = 0;
    for (const auto& c : cases) {
        ++cliente;
        // An answer kept in the cache leaves the count at the one question of the first check; the
        // others are asked about again, making 2.
        EXPECT_EQ(perguntasSobre(cnpj(cliente)), c.guardada ? 1 : 2) << c.nome;
    }
    // Still 6 and not 12, because the counter starts again with each check.
    EXPECT_EQ(m_consulta->qtdeNaoConsultado, naoConsultados);
}

// A blocked customer's order is unticked before anything is written for it: whichever write fails, the
// order is listed as an error and is not sent; the walk goes on.
TEST_P(ConsultaPedidos, ABlockedOrderLeavesTheRemittanceEvenWhenItsRowsCannotBeWritten) {
    // Customers 10, 20 and 30 share this document, so one prepared reply blocks all three, and
    // each then fails at a different write.
    const QString bloqueado = QStringLiteral("12345678000190");
    responde(bloqueado, QStringLiteral("111"), QStringLiteral("0"));
    host().failWrite(QStringLiteral("TRAVA_OCORRENCIA"), QStringLiteral("INSERT"),
                     QStringLiteral("ZORVA_FIN"), QStringLiteral("OCORRENCIA_CLIENTE"),
                     QStringLiteral("NEW.CODIGO_CLIENTE = 10"));
    host().failWrite(QStringLiteral("TRAVA_BLOQUEIO"), QStringLiteral("INSERT"), QStringLiteral("ZORVA_FIN"),
                     QStringLiteral("HISTORICO_BLOQUEIO_CLIENTE"), QStringLiteral("NEW.CODIGO_CLIENTE = 20"));
    host().failWrite(QStringLiteral("TRAVA_PEDIDO"), QStringLiteral("UPDATE"), QStringLiteral("ZORVA_VEN"),
                     QStringLiteral("PEDIDO"), QStringLiteral("NEW.SEQUENCIAL_PEDIDO = 3"));
    // The fourth document has no prepared reply and gets the relay's own, which reads as enabled;
    // it shows that the walk goes on after three failures.
    pedidos({{.numero = 1, .cliente = 10, .cgc = bloqueado},
             {.numero = 2, .cliente = 20, .cgc = bloqueado},
             {.numero = 3, .cliente = 30, .cgc = bloqueado},
             {.numero = 4, .cliente = 40, .cgc = QStringLiteral("98765432000110")}});

    m_consulta->consultarDadosSefaz();
    const QString erro = QStringLiteral("|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red");
    EXPECT_EQ(desfecho(),
              (QStringList{QStringLiteral("1") + erro, QStringLiteral("2") + erro, QStringLiteral("3") + erro,
                           QStringLiteral("4|HABILITADO|NÃO|Green")}));
    EXPECT_EQ(marcados(), QList<qint64>{4});
    // A blocked customer is added to the message even when its rows could not be written.
    EXPECT_EQ(m_consulta->sMsg, QStringLiteral("10\r20\r30"));
    // What was written before each failure stays.
    EXPECT_EQ(historicos(10), QStringList());
    // What is left shows the order of the writes: history row, then block, then the order's
    // situation. Customer 10 stops at the first and has nothing, customer 20 has its history row
    // but no block, and customer 30 has both while its order stays unrecorded.
    EXPECT_EQ(historicos(20), QStringList{automatica});
    EXPECT_EQ(historicos(30), QStringList{automatica});
    EXPECT_EQ(coluna(QStringLiteral("SELECT CODIGO_CLIENTE FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE")),
              QStringList{QStringLiteral("30")});
    EXPECT_EQ(situacao(3), QStringLiteral("-"));
}

// Within one check, a customer the relay could not answer about is not asked again for each of its orders
// (each would wait the whole time-out again); every order still gets its own records. The same document in
// another state is another question; the next check asks again.
TEST_P(ConsultaPedidos, ACustomerWithoutAnAnswerIsAskedOncePerCheck) {
    const QString cnpj = QStringLiteral("12345678000190");
    const QString excecao = QStringLiteral("EXCEPTION|Certificado vencido;");
    m_relay.setReply(cnpj, {.body = excecao});
    // The order in MG sits between orders in SP, so order 4 shows that the missing answer for SP
    // is still remembered after a question about another state.
    pedidos({{.numero = 1, .cliente = 10, .cgc = cnpj},
             {.numero = 2, .cliente = 10, .cgc = cnpj},
             {.numero = 3, .cliente = 10, .cgc = cnpj, .uf = QStringLiteral("MG")},
             {.numero = 4, .cliente = 10, .cgc = cnpj}});

    m_consulta->consultarDadosSefaz();
    // Order 1 asks about SP and order 3 about MG; orders 2 and 4 reuse the failure of order 1.
    EXPECT_EQ(perguntasSobre(cnpj), 2);
    EXPECT_EQ(m_relay.requests().at(1).uf, QStringLiteral("MG"));
    EXPECT_EQ(m_consulta->qtdeNaoConsultado, 4);
    EXPECT_EQ(desfecho().size(), 4);
    for (const QString& linha : desfecho())
        EXPECT_TRUE(linha.endsWith(QStringLiteral("|NAO CONSULTADO|NÃO|clBlack"))) << qPrintable(linha);
    EXPECT_EQ(historicos(10), QStringList(4, naoConsultado));
    // Unlike a relay that returns nothing to keep, an exception text is stored as the file, ending
    // in CRLF, once for each order.
    EXPECT_EQ(coluna(QStringLiteral("SELECT ARQUIVO FROM ZORVA_FIN.OCORRENCIA_CLIENTE")),
              QStringList(4, excecao + QStringLiteral("\r\n")));
    EXPECT_EQ(marcados(), (QList<qint64>{1, 2, 3, 4}));

    m_consulta->consultarDadosSefaz();
    // Two more questions make four: a missing answer is forgotten when the check ends.
    EXPECT_EQ(perguntasSobre(cnpj), 4);
}

// A relay that sends its reply a byte at a time holds each question no longer than the time-out, and a
// customer's other orders do not wait for it again.
TEST_P(ConsultaPedidos, ATricklingRelayHoldsTheCheckNoLongerThanOneTimeOut) {
    const QString cnpj = QStringLiteral("12345678000190");
    // The bytes keep arriving a tenth of a second apart, so a limit that started again with each
    // byte would not end the wait. The time-out has to cover the reply as a whole.
    m_relay.setReply(cnpj, {.body = registryAnswer(QStringLiteral("111"), {}, QStringLiteral("SP"), cnpj,
                                                   {enabledRegistration(cnpj, QStringLiteral("SP"))}),
                            .trickle = std::chrono::milliseconds(100)});
    pedidos({{.numero = 1, .cliente = 10, .cgc = cnpj}, {.numero = 2, .cliente = 10, .cgc = cnpj}});
    // The reply alone would take over a minute: the consult ends at its time-out instead.
    m_consulta->consultarDadosSefaz();
    // The second order reuses the failure, so the time-out is waited for once and not once per
    // order.
    EXPECT_EQ(perguntasSobre(cnpj), 1);
    EXPECT_EQ(desfecho(), (QStringList{QStringLiteral("1|NAO CONSULTADO|NÃO|clBlack"),
                                       QStringLiteral("2|NAO CONSULTADO|NÃO|clBlack")}));
    EXPECT_EQ(situacao(1), QStringLiteral("N"));
    EXPECT_EQ(situacao(2), QStringLiteral("N"));
    EXPECT_EQ(marcados(), (QList<qint64>{1, 2}));
}

} // namespace

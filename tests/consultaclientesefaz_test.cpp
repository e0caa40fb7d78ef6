/*
 * Runs the registry check of pending orders through its real window, against a test database and a
 * fake relay. The fixture fills six orders, loads them into the integration screen and builds the
 * check window on that screen's pending list, so ticks the check removes are read back from the
 * screen. A test ticks orders, calls gerenciaConsultaClienteSefaz, and then compares the window's
 * outcome rows, the ticks left, the rows written to the database and the number of questions the
 * relay received. The last test goes through the screen's B_Gerar button instead, and follows the
 * orders into the integration table.
 */
#include "consultacadastro.h"
#include "consultaclientesefaz.h"
#include "errors.h"
#include "gridview.h"
#include "registryanswer.h"
#include "registrytest.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "tabelaconsulta.h"
#include "telaintegracao.h"

#include <QCoreApplication>
#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

namespace {

// Customer 10 carries the first document and customer 12 the second. SetUp prepares a reply for
// the first alone; the second gets what the fake relay answers by itself, which the tests expect
// to read as enabled unless they set another reply.
const QString cnpjBloqueado = QStringLiteral("12345678000190");
const QString cnpjHabilitado = QStringLiteral("98765432000110");

// Company 1 lists, for today: orders 1 and 2 of customer 10 (a company the registry blocks), 3 of customer
// 11 (a person), 4 and 6 of customer 12 (an enabled company), all of a category that asks for the check,
// and 5 of customer 10 in a category that does not.
class ConsultaClienteSefaz : public RegistryDatabaseTest {
protected:
    // The order of the steps matters: rows first, then the relay's reply, then the screen that
    // loads the rows, and last the window that works on the loaded list. A test that changes
    // parameters or replies afterwards still does so before its check starts.
    void SetUp() override {
        RegistryDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp returns from that function alone, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString user = UsuarioBanco();
        for (const QString& sql : {
                 QStringLiteral(
                     "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 1)")
                     .arg(user),
                 QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, "
                                "ROTEIRIZAR_PEDIDOS, "
                                "ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 3, 'A', 'E')"),
                 QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')"),
                 QStringLiteral("INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) "
                                "VALUES (1, 'Varejo')"),
                 QStringLiteral("INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL, "
                                "NOME_FANTAZIA) "
                                "VALUES (1, 'Representações Ana Ltda', 'Ana Vendas')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO, "
                     "CONSULTA_SIT_CLIENTE_SEFAZ) VALUES (1, 'Venda', 1), (2, 'Bonificação', NULL)"),
                 QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, "
                                "SEQUENCIAL_TIPO_CLIENTE, CGC, "
                                "TIPO_PESSOA, INSCRICAO_ESTADUAL) VALUES "
                                "(10, 'Bloqueada Ltda', 'SP', 1, '%1', 'J', '110'), (11, 'Pessoa', 'SP', 1, "
                                "'12345678909', 'F', NULL), "
                                "(12, 'Habilitada Ltda', 'SP', 1, '%2', 'J', '120')")
                     .arg(cnpjBloqueado, cnpjHabilitado),
                 QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
                                "DESCRICAO, PESO_LIQUIDO) VALUES (1, 'P', 'P', 1)"),
             })
            host().exec(sql);
        // The hour is fixed but the day is the current one, because the pending list is searched
        // for today's orders.
        const QString today =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        // Each pair is a customer and a category, and its position gives the order number: the
        // fifth pair, {10, 2}, becomes order 5 of customer 10 in the category without the check.
        const std::pair<int, int> pedidos[] = {{10, 1}, {10, 1}, {11, 1}, {12, 1}, {10, 2}, {12, 1}};
        int pedido = 0;
        for (const auto& [cliente, categoria] : pedidos) {
            ++pedido;
            host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                       "SITUACAO, FECHADO, DATA_EMISSAO, "
                                       "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                                       "VALUES (%1, 1, 'A', 1, '%2', %3, 1, %4)")
                            .arg(pedido)
                            .arg(today)
                            .arg(cliente)
                            .arg(categoria));
            // One item per order, with the order number serving as the item's own key too; a
            // single arg call fills both %1 markers.
            host().exec(
                QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                               "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                               "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, %1, 1, 0, 'U', 2)")
                    .arg(pedido));
        }
        // The reply is a normal one for a single registration, status 111, and differs from an
        // enabled company's in cSit alone: 0 is what makes customer 10 blocked.
        RegistryRegistration inativo = enabledRegistration(cnpjBloqueado, QStringLiteral("SP"));
        inativo.cSit = QStringLiteral("0");
        m_relay.setReply(cnpjBloqueado,
                         {.body = registryAnswer(QStringLiteral("111"),
                                                 QStringLiteral("Consulta cadastro com uma ocorrência"),
                                                 QStringLiteral("SP"), cnpjBloqueado, {inativo})});

        m_screen = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        m_screen->FormCreate();
        m_screen->show();
        m_screen->B_LocalizarClick();
        // Stops here if the search did not load all six orders. A fatal failure in SetUp keeps the
        // test body from running, so no test works on a partial list; TearDown still runs, and
        // resetting an empty m_window does no harm.
        ASSERT_EQ(m_screen->Q_Pedidos->rowCount(), 6);
        m_window = std::make_unique<TF_ConsultaClienteSefazMultiSelecao>(m_screen->pedidosPendentes(),
                                                                         m_screen.get());
        // Bounds the wait for a relay that does not answer, so that such a test ends soon.
        m_window->sefaz().tempoLimiteLeitura = 300;
        // The window is shown modally as the operator sees it, and closed once its checks end (or, should
        // they never end, after a minute).
        m_window->showModal = [this](TF_ConsultaClienteSefazMultiSelecao& window) {
            // Counting here tells a check that opened the window from one that found nothing to
            // ask. The timer has the window as its context, so it is dropped if the window is
            // destroyed first. The exec call then blocks until the window closes, and its event
            // loop is what lets the check run.
            ++m_shown;
            QTimer::singleShot(60000, &window, &QDialog::reject);
            window.exec();
        };
        // The queued connection closes the window from the event loop, after the code that emitted
        // consultaTerminada has returned, and not in the middle of it.
        QObject::connect(
            m_window.get(), &TF_ConsultaClienteSefazMultiSelecao::consultaTerminada, m_window.get(),
            [this] { m_window->close(); }, Qt::QueuedConnection);
    }
    void TearDown() override {
        // The window goes before the screen because it was built on the screen's pending list and
        // holds a pointer to the screen. The member order gives the same sequence should the
        // fixture be destroyed without this.
        m_window.reset();
        m_screen.reset();
        RegistryDatabaseTest::TearDown();
    }

    // Takes order numbers, not rows: each is looked up by key first, so tests do not depend on
    // where the list places an order.
    void tick(const QList<int>& orders) {
        QList<int> rows;
        for (const int order : orders)
            rows << m_screen->Q_Pedidos->findKey(order);
        m_screen->Q_Pedidos->changeMarks(rows, RowCacheModel::MarkChange::Mark);
    }
    // The numbers come back in the order of the rows, whatever order they were ticked in.
    QList<int> ticked() const {
        QList<int> orders;
        for (int row = 0; row < m_screen->Q_Pedidos->rowCount(); ++row)
            if (m_screen->Q_Pedidos->isMarked(row))
                orders << m_screen->Q_Pedidos->value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
        return orders;
    }
    // The outcome rows as "order|customer|situation|blocked|colour".
    QStringList outcome() const {
        // The customer field holds the customer code padded to eight characters, a hyphen and the
        // representative's trade name, which is why the expected texts have six spaces before a
        // code such as 10.
        QStringList rows;
        for (const LinhaConsulta& linha : m_window->memPedidos->linhas())
            rows << QStringList{QString::number(linha.PEDIDO), linha.CLIENTE, linha.SITUACAO, linha.BLOQUEADO,
                                linha.COR}
                        .join(u'|');
        return rows;
    }
    // Reads the first column of every row. A NULL becomes the text <null>, so that it can be told
    // from an empty string in a comparison.
    QStringList column(const QString& sql) {
        QStringList values;
        QSqlQuery query(db());
        // A query that fails is reported with its text and yields an empty list, so the caller's
        // comparison still runs.
        EXPECT_TRUE(query.exec(sql)) << qPrintable(sql);
        while (query.next())
            values << (query.isNull(0) ? QStringLiteral("<null>") : query.value(0).toString());
        return values;
    }
    // One entry for each order, sorted by number, with a hyphen where the check wrote nothing.
    // Since the orders are 1 to 6, order n is at index n - 1: at(2) is order 3.
    QStringList situacoes() {
        return column(QStringLiteral(
            "SELECT SEQUENCIAL_PEDIDO || ':' || COALESCE(SITUACAO_SINTEGRA, '-') FROM ZORVA_VEN.PEDIDO "
            "ORDER BY SEQUENCIAL_PEDIDO"));
    }
    // Makes the registry situation of one order impossible to write.
    void lockOrder(int order) {
        // The failure is limited to updates of the situation column of this one order; its other
        // columns, the other orders and the history tables can still be written.
        host().failWrite(QStringLiteral("TRAVA_PEDIDO"), QStringLiteral("UPDATE OF SITUACAO_SINTEGRA"),
                         QStringLiteral("ZORVA_VEN"), QStringLiteral("PEDIDO"),
                         QStringLiteral("NEW.SEQUENCIAL_PEDIDO = %1").arg(order));
    }

    ScriptedDialogs m_dialogs;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> m_screen;
    std::unique_ptr<TF_ConsultaClienteSefazMultiSelecao> m_window;
    // How many times the window was opened; it stays 0 when no ticked order needs the check.
    int m_shown = 0;
};
INSTANTIATE_FOR_BOTH_BACKENDS(ConsultaClienteSefaz);

// Order 5 belongs to the same blocked customer but to the category without the check, so it is
// ticked here to show that the check passes over it.
TEST_P(ConsultaClienteSefaz, OrdersOfABlockedCustomerAreListedUntickedAndEachRecorded) {
    tick({1, 2, 5});
    m_window->gerenciaConsultaClienteSefaz();

    EXPECT_EQ(m_shown, 1);
    EXPECT_EQ(m_window->windowTitle(), QStringLiteral("Consulta Cliente Sefaz"));
    EXPECT_EQ(outcome(), (QStringList{QStringLiteral("1|      10-Ana Vendas|BLOQUEADO|SIM|Red"),
                                      QStringLiteral("2|      10-Ana Vendas|BLOQUEADO|SIM|Red")}));
    // Orders 1 and 2 lost their ticks; order 5 keeps its own, since the block is applied to the
    // orders checked and not to all orders of the customer.
    EXPECT_EQ(ticked(), QList<int>{5});
    EXPECT_EQ(situacoes(),
              (QStringList{QStringLiteral("1:B"), QStringLiteral("2:B"), QStringLiteral("3:-"),
                           QStringLiteral("4:-"), QStringLiteral("5:-"), QStringLiteral("6:-")}));
    // The message gathers the customer code once per blocked order, separated by a carriage
    // return, without removing duplicates: two orders of customer 10 give 10 twice.
    EXPECT_EQ(m_window->consulta().sMsg, QStringLiteral("10\r10"));
    EXPECT_EQ(m_window->consulta().qtdeNaoConsultado, 0);
    // One question to the relay: the second order's customer comes from the cache.
    EXPECT_EQ(m_relay.requestCount(), 1);

    // The file name is the customer's document, then day, month and year as eight digits, then the
    // extension. It has no order number, so both orders record the same name.
    const QString arquivo =
        cnpjBloqueado + QDate::currentDate().toString(QStringLiteral("ddMMyyyy")) + QStringLiteral(".xml");
    const QString linha = QStringLiteral("10|Z|0|Consulta Automática Sefaz|") + arquivo;
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT CODIGO_CLIENTE || '|' || TIPO_CONSULTA || '|' || TIPO_OCORRENCIA || '|' || HISTORICO || "
            "'|' || NOME_ARQUIVO FROM ZORVA_FIN.OCORRENCIA_CLIENTE ORDER BY SEQUENCIAL_OCORRENCIA_CLIENTE")),
        (QStringList{linha, linha}));
    // The reply must contain a line feed, otherwise the replacement below would change nothing and
    // the comparison would not show that line ends are converted.
    const QString reply = m_window->sefaz().XMLCadastro.XML;
    ASSERT_TRUE(reply.contains(u'\n'));
    // The history stores the reply with CRLF line ends, while the XML kept in memory has bare line
    // feeds. Both rows hold the full text, including the one answered from the cache.
    const QString crlf = QString(reply).replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    EXPECT_EQ(column(QStringLiteral("SELECT ARQUIVO FROM ZORVA_FIN.OCORRENCIA_CLIENTE")),
              (QStringList{crlf, crlf}));
    EXPECT_EQ(
        count(QStringLiteral(
            "SELECT COUNT(*) FROM ZORVA_FIN.OCORRENCIA_CLIENTE WHERE DATA IS NULL OR DATA_CRIACAO IS NULL "
            "OR USUARIO IS NULL")),
        0);
    // The block is recorded per order as well: two orders of one customer leave two identical
    // rows.
    const QString bloqueio = QStringLiteral("10|NEGATIVADO - INATIVO NA SEFAZ|B|7");
    EXPECT_EQ(
        column(QStringLiteral(
            "SELECT CODIGO_CLIENTE || '|' || MOTIVO || '|' || TIPO || '|' || TIPO_MOTIVO "
            "FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE WHERE DATA IS NOT NULL AND USUARIO IS NOT NULL")),
        (QStringList{bloqueio, bloqueio}));
}

// Customer 11 has person type F, so the order is marked H straight away: nothing is asked, and
// neither history table gets a row.
TEST_P(ConsultaClienteSefaz, APersonIsEnabledWithoutAConsultOrAHistory) {
    tick({3});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(outcome(), QStringList{QStringLiteral("3|      11-Ana Vendas|HABILITADO|NÃO|Green")});
    EXPECT_EQ(situacoes().at(2), QStringLiteral("3:H"));
    EXPECT_EQ(ticked(), QList<int>{3});
    EXPECT_EQ(m_relay.requestCount(), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.OCORRENCIA_CLIENTE")), 0);
    EXPECT_EQ(count(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIN.HISTORICO_BLOQUEIO_CLIENTE")), 0);
}

TEST_P(ConsultaClienteSefaz, NoWindowWhenNoTickedOrderNeedsACheck) {
    // Both values are dirtied on purpose, so the assertions below prove that a new check clears
    // what an earlier one left, even when it opens no window.
    m_window->consulta().bloqueado = true;
    m_window->consulta().qtdeNaoConsultado = 3;
    tick({5});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(m_shown, 0);
    EXPECT_FALSE(m_window->consulta().bloqueado);
    EXPECT_EQ(m_window->consulta().qtdeNaoConsultado, 0);
    EXPECT_TRUE(m_window->memPedidos->linhas().isEmpty());
    EXPECT_EQ(ticked(), QList<int>{5});
    EXPECT_EQ(situacoes().at(4), QStringLiteral("5:-"));
    EXPECT_EQ(m_relay.requestCount(), 0);
}

// A changed password makes the relay refuse the question. The request is still counted, but it
// yields no answer, so the orders are recorded as N and stay ticked: lacking an answer does not
// take an order out of the remittance.
TEST_P(ConsultaClienteSefaz, AnUnreachableRelayListsTheOrdersAsNotConsultedWithAnEmptyFile) {
    host().exec(QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_SENHA = 'errada'"));
    tick({4, 6});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(outcome(), (QStringList{QStringLiteral("4|      12-Ana Vendas|NAO CONSULTADO|NÃO|clBlack"),
                                      QStringLiteral("6|      12-Ana Vendas|NAO CONSULTADO|NÃO|clBlack")}));
    EXPECT_EQ(situacoes().at(3), QStringLiteral("4:N"));
    EXPECT_EQ(situacoes().at(5), QStringLiteral("6:N"));
    EXPECT_EQ(ticked(), (QList<int>{4, 6}));
    EXPECT_EQ(m_window->consulta().qtdeNaoConsultado, 2);
    // One question for the customer's two orders.
    EXPECT_EQ(m_relay.requestCount(), 1);
    // The two nulls are the file name and the file's contents: with no reply to keep, the history
    // row carries the explanation alone.
    const QString linha =
        QStringLiteral("Não foi possível efetuar a consulta na Sefaz no momento da Expedição por "
                       "problemas com conexão na Internet.|<null>|<null>");
    EXPECT_EQ(column(QStringLiteral("SELECT HISTORICO || '|' || COALESCE(NOME_ARQUIVO, '<null>') || '|' || "
                                    "COALESCE(ARQUIVO, '<null>') "
                                    "FROM ZORVA_FIN.OCORRENCIA_CLIENTE")),
              (QStringList{linha, linha}));
}

// Status 259 comes with no registration at all. It counts as an answer: the window shows ISENTO,
// the order is recorded as H just like an enabled one, and it does not add to qtdeNaoConsultado.
TEST_P(ConsultaClienteSefaz, ACustomerTheRegistryDoesNotKnowIsExempt) {
    m_relay.setReply(cnpjHabilitado,
                     {.body = registryAnswer(QStringLiteral("259"),
                                             QStringLiteral("CNPJ da consulta nao cadastrado como "
                                                            "contribuinte na UF"),
                                             QStringLiteral("SP"), cnpjHabilitado, {})});
    tick({4});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(outcome(), QStringList{QStringLiteral("4|      12-Ana Vendas|ISENTO|NÃO|Green")});
    EXPECT_EQ(situacoes().at(3), QStringLiteral("4:H"));
    EXPECT_EQ(ticked(), QList<int>{4});
    EXPECT_EQ(m_window->consulta().qtdeNaoConsultado, 0);
    EXPECT_EQ(column(QStringLiteral("SELECT HISTORICO FROM ZORVA_FIN.OCORRENCIA_CLIENTE")),
              QStringList{QStringLiteral("Consulta Automática Sefaz")});
}

// The operator sees the window, its progress bar and its label before the first question goes to the
// relay.
TEST_P(ConsultaClienteSefaz, TheCheckRunsOnceTheWindowIsOnScreen) {
    QStringList seen;
    // The window's own handler is kept and still called at the end, so the check shows its
    // progress as usual while the test looks on.
    const auto mostra = m_window->sefaz().mostraProgresso;
    m_window->sefaz().mostraProgresso = [&](const QString& texto) {
        // This text announces a question to the relay, so the state is captured at that moment,
        // before the handler itself runs. The three conditions print as 1 or 0, followed by the
        // label's text.
        if (texto == QStringLiteral("Manager eDoc Consultando Sefaz")) {
            QWindow* janela = m_window->windowHandle();
            seen << QStringLiteral("%1 %2 %3 %4")
                        .arg(janela && janela->isVisible() && janela->isExposed())
                        .arg(m_window->barraProgressoConsulta->isVisible())
                        .arg(m_window->lblConsultandoPedido->isVisible())
                        .arg(m_window->lblConsultandoPedido->text());
        }
        mostra(texto);
    };
    tick({1, 4});
    m_window->gerenciaConsultaClienteSefaz();
    // Two entries because orders 1 and 4 belong to different customers, and each needs its own
    // question.
    EXPECT_EQ(seen, (QStringList{QStringLiteral("1 1 1 Consultando o Pedido... 1"),
                                 QStringLiteral("1 1 1 Consultando o Pedido... 4")}));
}

// A window gone before its check ran sent nothing to the relay and stops the remittance: no order goes
// unchecked.
TEST_P(ConsultaClienteSefaz, AWindowGoneBeforeItsCheckEndsTheRemittance) {
    // Shows and hides the window without running an event loop, so control returns before the
    // check has had a chance to start.
    m_window->showModal = [](TF_ConsultaClienteSefazMultiSelecao& window) {
        window.show();
        window.hide();
    };
    tick({1, 4});
    EXPECT_THROW(m_window->gerenciaConsultaClienteSefaz(), Abort);
    // Delivers whatever was left queued. A check still waiting for the event loop would run here,
    // and the assertions that follow show that it does not.
    QCoreApplication::processEvents();
    EXPECT_EQ(m_relay.requestCount(), 0);
    EXPECT_EQ(ticked(), (QList<int>{1, 4}));
    EXPECT_TRUE(m_window->memPedidos->linhas().isEmpty());
}

// Order 4 fails when its situation is written; order 6, of the same customer, comes after it and
// is handled normally. The failed order keeps its tick because its customer is not blocked.
TEST_P(ConsultaClienteSefaz, AFailingOrderIsListedAsAnErrorAndTheWalkGoesOn) {
    lockOrder(4);
    tick({1, 4, 6});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(outcome(),
              (QStringList{QStringLiteral("1|      10-Ana Vendas|BLOQUEADO|SIM|Red"),
                           QStringLiteral("4|      12-Ana Vendas|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red"),
                           QStringLiteral("6|      12-Ana Vendas|HABILITADO|NÃO|Green")}));
    EXPECT_EQ(ticked(), (QList<int>{4, 6}));
    EXPECT_EQ(situacoes(),
              (QStringList{QStringLiteral("1:B"), QStringLiteral("2:-"), QStringLiteral("3:-"),
                           QStringLiteral("4:-"), QStringLiteral("5:-"), QStringLiteral("6:H")}));
    // The failing order's history row was written before the failure, and stays.
    EXPECT_EQ(column(QStringLiteral("SELECT CODIGO_CLIENTE FROM ZORVA_FIN.OCORRENCIA_CLIENTE ORDER BY "
                                    "SEQUENCIAL_OCORRENCIA_CLIENTE")),
              (QStringList{QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("12")}));
    // The failure shows in the list of outcomes alone; no dialog interrupts the walk.
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

// The blocked customer's order leaves the pending list's ticks even when its situation cannot be written.
TEST_P(ConsultaClienteSefaz, ABlockedOrderThatCannotBeRecordedIsStillUnticked) {
    lockOrder(2);
    tick({1, 2, 4});
    m_window->gerenciaConsultaClienteSefaz();
    // The error row of order 2 says NÃO in the blocked field although its customer is blocked, so
    // the lost tick is what keeps that order out.
    EXPECT_EQ(outcome(),
              (QStringList{QStringLiteral("1|      10-Ana Vendas|BLOQUEADO|SIM|Red"),
                           QStringLiteral("2|      10-Ana Vendas|***ERRO NA CONSULTA A SEFAZ***|NÃO|Red"),
                           QStringLiteral("4|      12-Ana Vendas|HABILITADO|NÃO|Green")}));
    EXPECT_EQ(ticked(), QList<int>{4});
    EXPECT_EQ(situacoes().at(1), QStringLiteral("2:-"));
}

// A person's order fails differently from a company's: instead of an error row and a walk that
// goes on, the check shows one message and throws Abort. Order 4 is never asked about.
TEST_P(ConsultaClienteSefaz, FailingToMarkAPersonsOrderEndsTheCheckAndTheRemittance) {
    lockOrder(3);
    tick({3, 4});
    EXPECT_THROW(m_window->gerenciaConsultaClienteSefaz(), Abort);
    EXPECT_TRUE(m_window->memPedidos->linhas().isEmpty());
    EXPECT_EQ(m_relay.requestCount(), 0);
    // Has to be fatal, as the next line reads the first message and the list could be empty.
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_TRUE(m_dialogs.messages().first().text.contains(QStringLiteral("travado")));
}

// The bar counts rows, not ticked orders: two ticks among six rows still take it to 6. The label
// changes with the orders checked, so it ends on 4, while the current row ends at index 5, the
// last of the six.
TEST_P(ConsultaClienteSefaz, ProgressCoversEveryRowAndTheListEndsOnItsLastRow) {
    tick({2, 4});
    m_window->gerenciaConsultaClienteSefaz();
    EXPECT_EQ(m_window->barraProgressoConsulta->maximum(), 6);
    EXPECT_EQ(m_window->barraProgressoConsulta->value(), 6);
    EXPECT_EQ(m_window->lblConsultandoPedido->text(), QStringLiteral("Consultando o Pedido... 4"));
    EXPECT_EQ(m_screen->Q_Pedidos->currentRow(), 5);
    // The grid must be repainting again once the walk is over.
    EXPECT_TRUE(m_screen->cxGridPendentesDBTV->updatesEnabled());
}

} // namespace

// Here the screen creates its own check window, and m_window from the fixture is not used. The
// three ticks cover the three paths: order 1 is blocked, order 4 is asked about and enabled, and
// order 5 needs no check.
TEST_P(ConsultaClienteSefaz, GerarChecksTheRegistryFirstAndSendsWhatTheCheckLeftTicked) {
    QTemporaryDir pasta;
    // The output goes to a temporary folder that is removed with this object. Its path is stored
    // before the company is chosen again and the button clicked.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '%1'")
                    .arg(pasta.path()));
    m_screen->cmbEmpresaCloseUp();
    tick({1, 4, 5});
    int janelas = 0;
    // Called with the window the screen has just made, so it can get the same time-out, modal
    // display and queued closing that SetUp gives m_window. Without this it would wait for an
    // operator.
    m_screen->preparaConsultaSefaz = [&](TF_ConsultaClienteSefazMultiSelecao& janela) {
        ++janelas;
        janela.sefaz().tempoLimiteLeitura = 300;
        janela.showModal = [](TF_ConsultaClienteSefazMultiSelecao& aberta) {
            QTimer::singleShot(60000, &aberta, &QDialog::reject);
            aberta.exec();
        };
        QObject::connect(
            &janela, &TF_ConsultaClienteSefazMultiSelecao::consultaTerminada, &janela,
            [&janela] { janela.close(); }, Qt::QueuedConnection);
    };
    // The answer is prepared before the click, because the click does not return until the whole
    // generation has finished.
    m_dialogs.answer(Dialogs::Answer::Yes);
    m_screen->B_Gerar->click();
    EXPECT_EQ(janelas, 1);
    // Order 1's customer is blocked: it went to the inconsistent list instead of the router.
    EXPECT_EQ(column(QStringLiteral(
                  "SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO_INTEGRACAO ORDER BY SEQUENCIAL_PEDIDO")),
              (QStringList{QStringLiteral("4"), QStringLiteral("5")}));
    QList<int> pendentes;
    for (int row = 0; row < m_screen->Q_Pedidos->rowCount(); ++row)
        pendentes << m_screen->Q_Pedidos->value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
    // Orders 4 and 5 were sent and order 1 was set aside, so the three that were not ticked are
    // all that is pending.
    EXPECT_EQ(pendentes, (QList<int>{2, 3, 6}));
    EXPECT_EQ(m_dialogs.texts().last(), QStringLiteral("Arquivos gerados com sucesso!"));
}

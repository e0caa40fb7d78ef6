// The trip monitoring form as the integration screen drives it, against the fake platform.
#include "monitoramentotest.h"
#include "progresspanel.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "telaintegracao.h"
#include "telamonitoramento.h"
#include "trocamonitoramento.h"

#include <QGroupBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>

// Adds scripted dialogs to the platform fixture, together with helpers for a canned route and a
// prepared form. The tests start an operation on the form and then compare three things: its log,
// the requests the platform received and the rows left in the database.
class TelaMonitoramento : public MonitoramentoTest {
protected:
    void SetUp() override {
        MonitoramentoTest::SetUp();
        // Both a skip and a failed ASSERT in the base SetUp leave only that function, so they are
        // checked here before anything is built on top of it.
        if (IsSkipped() || HasFatalFailure())
            return;
        m_dialogos = std::make_unique<ScriptedDialogs>();
    }
    void TearDown() override {
        // Reverse order of SetUp: the dialogs go before the base is torn down. TearDown also runs
        // after a skipped SetUp, when the pointer is still null and reset() does nothing.
        m_dialogos.reset();
        MonitoramentoTest::TearDown();
    }
    // The platform holds one route, R1 of 5 km on vehicle "ABC-1234", with order 101 loaded first.
    void umaRotaComOPedido101() {
        // Two replies that belong together: the list of routes gives the id R1, and the items are
        // then asked for under that same id. Changing one means changing the other path as well.
        plataforma().responde(
            "GET", "/api/rotas",
            {.corpo =
                 R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":5000}]})"});
        plataforma().responde(
            "GET", "/api/rotas/R1/itens",
            {.corpo = R"({"success":true,"data":[{"pedido":{"numero":101,"ordemCarregamento":1}}]})"});
    }
    // The form as the integration screen prepares it for one operation.
    std::unique_ptr<TF_IntegracaoMonitoramentoViagens> formulario() {
        auto form = std::make_unique<TF_IntegracaoMonitoramentoViagens>();
        form->vCodigoEmpresa = 1;
        form->pnlRomaneio->hide();
        form->pnlOperacoes->hide();
        form->show();
        form->troca().relogio = [this] { return m_agora; };
        return form;
    }
    std::unique_ptr<ScriptedDialogs> m_dialogos;
};

// The order hand-over: the log shows each step, each in its colour, and the form stays open to be read.
TEST_P(TelaMonitoramento, TheOrderHandOverShowsItsProgress) {
    auto form = formulario();
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Integração Monitoramento de Viagens"));
    EXPECT_EQ(form->grpProgresso->title(), QStringLiteral(" Progresso "));
    form->vSequencialPedido = 101;
    form->btnEnviaPedidosClick();
    const QString log = form->memoRetorno->toPlainText();
    // The beginning and the end are compared, not the whole log: the first two steps have to come
    // in this order, and the last message must be the success. Each message is followed by an
    // empty line, hence the double breaks.
    EXPECT_TRUE(
        log.startsWith(QStringLiteral("Enviando Tipo de Cliente...\n\nTipo de Cliente enviado com sucesso..."
                                      "\n\nEnviando Ponto de Referencia...")))
        << log.toStdString();
    EXPECT_TRUE(log.endsWith(QStringLiteral("Pedido integrado com sucesso...\n\n"))) << log.toStdString();
    EXPECT_EQ(valor(QStringLiteral("SELECT SITUACAO_INTEGRACAO FROM ZORVA_VEN.PEDIDO_INTEGRACAO")),
              QStringLiteral("E"));
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(form->B_Sair->isEnabled());
    // Progress and success are told in the log alone; no message box may interrupt the hand-over.
    EXPECT_TRUE(m_dialogos->messages().isEmpty());
}

// A reply's text is shown as it is, never read as markup.
TEST_P(TelaMonitoramento, RepliesAreShownAsPlainText) {
    // The reply carries both a tag and an entity. Read as markup, the tag would vanish and &amp;
    // would shrink to &, so finding both unchanged proves that the text was inserted literally.
    plataforma().responde(
        "POST", "/api/grupos-referencia",
        {.status = 400, .corpo = R"({"success":false,"message":"<b>nome</b> &amp; tipo"})"});
    auto form = formulario();
    form->vSequencialPedido = 101;
    form->btnEnviaPedidosClick();
    EXPECT_TRUE(form->memoRetorno->toPlainText().contains(QStringLiteral(
        R"(Atenção! Falha no Envio do Grupo de Referência - {"success":false,"message":"<b>nome</b> )"
        R"(&amp; tipo"}, verifique no console de integração)")))
        << form->memoRetorno->toPlainText().toStdString();
    // A refused step ends the whole operation: the last message is the interruption, with no later
    // step after it.
    EXPECT_TRUE(form->memoRetorno->toPlainText().endsWith(QStringLiteral("Operação interrompida.\n\n")));
}

// While an operation runs, the form starts no other and does not close.
TEST_P(TelaMonitoramento, AnOperationRunsAlone) {
    auto form = formulario();
    form->vSequencialPedido = 101;
    bool durante = false;
    // Runs at the operation's first progress message.
    QTimer::singleShot(0, form.get(), [&] {
        durante = form->emExecucao();
        EXPECT_FALSE(form->B_Sair->isEnabled());
        // Four ways in or out are tried while the first operation is running: another operation, a
        // vehicle load, closing the window, and reject(), which is what the Escape key calls on a
        // dialog.
        form->btnProcessaRetornoClick();
        form->enviaCarga(QStringLiteral("8"));
        form->close();
        form->reject();
    });
    form->btnEnviaPedidosClick();
    EXPECT_TRUE(durante);
    EXPECT_TRUE(form->isVisible());
    EXPECT_FALSE(form->emExecucao());
    EXPECT_TRUE(form->B_Sair->isEnabled());
    // pedidos() gives the requests the platform received, not orders. A path with routes or
    // vehicles would mean that one of the nested calls had started its own exchange.
    for (const QString& pedido : pedidos())
        EXPECT_FALSE(pedido.contains(QStringLiteral("rotas")) || pedido.contains(QStringLiteral("veiculos")))
            << pedido.toStdString();
    EXPECT_TRUE(
        form->memoRetorno->toPlainText().endsWith(QStringLiteral("Pedido integrado com sucesso...\n\n")));
    // The same close() that was ignored during the operation works once it has ended.
    form->close();
    EXPECT_FALSE(form->isVisible());
}

// "Interromper" stops the running operation before its next request, and the log says where; what was
// done before stays. Meanwhile every other click is held back, in this form and in any other.
TEST_P(TelaMonitoramento, InterromperStopsTheOperationBeforeItsNextRequest) {
    // The test expects the reference group to be the first and sole request, so authentication has
    // to be settled before the operation starts.
    jaAutenticado();
    auto form = formulario();
    form->vSequencialPedido = 101;
    form->pnlOperacoes->show();
    QWidget outra;
    // The button is declared after its parent window and so is destroyed before it. The other way
    // round, the parent would try to delete a child that lives on the stack.
    QPushButton botaoDeOutraTela(&outra);
    int cliquesDeOutraTela = 0;
    QObject::connect(&botaoDeOutraTela, &QPushButton::clicked, [&] { ++cliquesDeOutraTela; });
    outra.show();
    EXPECT_FALSE(form->btnInterromper->isEnabled());
    bool clicado = false;
    // The log's change signal serves as a hook into the middle of the operation: it acts when the
    // first step reports success. The flag is set before the clicks, so that text added while they
    // are handled does not enter this block again.
    QObject::connect(form->memoRetorno, &QTextEdit::textChanged, form.get(), [&] {
        if (clicado ||
            !form->memoRetorno->toPlainText().contains(QStringLiteral("Tipo de Cliente enviado com sucesso")))
            return;
        clicado = true;
        EXPECT_TRUE(form->btnInterromper->isEnabled());
        // The first two clicks must be swallowed, one in this form and one in another window. The
        // third is the one click that has to get through.
        QTest::mouseClick(form->btnProcessaRetorno, Qt::LeftButton);
        QTest::mouseClick(&botaoDeOutraTela, Qt::LeftButton);
        QTest::mouseClick(form->btnInterromper, Qt::LeftButton);
    });
    form->btnEnviaPedidosClick();
    EXPECT_TRUE(clicado);
    // The first request was completed and the second never left. The identifier checked next shows
    // that the completed step was stored and not rolled back.
    EXPECT_EQ(pedidos(), QStringList{QStringLiteral("POST /api/grupos-referencia")});
    EXPECT_EQ(
        valor(QStringLiteral(
            "SELECT ID_INTEGRACAO_RAVEX FROM ZORVA_FIN.TIPO_CLIENTE WHERE SEQUENCIAL_TIPO_CLIENTE = 50")),
        QStringLiteral("id-1"));
    EXPECT_EQ(cliquesDeOutraTela, 0);
    const QString log = form->memoRetorno->toPlainText();
    // The log names the step that was about to start, which tells the operator where a new attempt
    // will continue from.
    EXPECT_TRUE(
        log.endsWith(QStringLiteral("Operação interrompida pelo operador antes de \"Enviando Ponto de "
                                    "Referencia...\"; o que foi concluído até aqui está gravado.\n\n")))
        << log.toStdString();
    EXPECT_FALSE(form->emExecucao());
    EXPECT_FALSE(form->btnInterromper->isEnabled());
    // Once it ended, the screens take clicks again.
    QTest::mouseClick(&botaoDeOutraTela, Qt::LeftButton);
    EXPECT_EQ(cliquesDeOutraTela, 1);
}

// The vehicle load sends one vehicle per call, by its equipment code.
TEST_P(TelaMonitoramento, TheVehicleLoadSendsEachVehicleItIsGiven) {
    auto form = formulario();
    form->enviaCarga(QStringLiteral("8"));
    // A code that is not a number is reported in the log and does not throw. The form is used
    // twice in a row, so the earlier success is still in the log above the error.
    form->enviaCarga(QStringLiteral("oito"));
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT ID_INTEGRACAO_RAVEX FROM ZORVA_FRO.EQUIPAMENTO WHERE CODIGO_EQUIPAMENTO = 8")),
              QStringLiteral("id-3"));
    const QString log = form->memoRetorno->toPlainText();
    EXPECT_TRUE(log.contains(QStringLiteral("Veículo enviado com sucesso...")));
    EXPECT_TRUE(log.endsWith(QStringLiteral("Código de equipamento inválido: \"oito\".\n\n")))
        << log.toStdString();
    // Found before any exchange: the library's own failure.
    EXPECT_EQ(logIntegracao().last().section(u'|', 0, 0), QStringLiteral("Authenticate"));
    // section() keeps the separator between the fields it returns, so the third and fourth fields
    // of the entry are compared together as one text.
    EXPECT_EQ(logIntegracao().last().section(u'|', 2, 3), QStringLiteral("Integração Pendente (Cliente)|1"));
}

// "Processar Retorno" of a company of the Ravex layout imports the routes through the form, shows it
// to be read and lists the new return.
TEST_P(TelaMonitoramento, ProcessarRetornoImportsTheRavexRoutes) {
    // The layout is changed before the screen is created, since the screen settles its pages and
    // its importer by the company's layout.
    executa(QStringLiteral(
        "UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4 WHERE CODIGO_EMPRESA = 1"));
    executa(QStringLiteral(
                "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 1)")
                .arg(UsuarioBanco()));
    umaRotaComOPedido101();
    module().SetEmpresa(1);
    TF_IntegracaoPedidosRoteirizacao tela;
    tela.FormCreate();
    tela.show();
    QStringList mostradas;
    QString log;
    // Stands in for the modal display and copies the log at that moment, as the form belongs to
    // the screen's handler and may be gone once it returns. ASSERT_NE leaves only this lambda, not
    // the test.
    tela.showModal = [&](QDialog& janela) {
        mostradas << janela.objectName();
        const auto* form = qobject_cast<TF_IntegracaoMonitoramentoViagens*>(&janela);
        ASSERT_NE(form, nullptr);
        // The form is never really shown here, so isVisible() would be false for any child.
        // isVisibleTo(form) tells whether the panel itself was hidden.
        EXPECT_FALSE(form->pnlRomaneio->isVisibleTo(form));
        EXPECT_FALSE(form->pnlOperacoes->isVisibleTo(form));
        log = form->memoRetorno->toPlainText();
    };
    m_dialogos->answer(Dialogs::Answer::Yes);
    tela.B_ProcessarRetornoClick();
    EXPECT_EQ(mostradas, QStringList{QStringLiteral("F_IntegracaoMonitoramentoViagens")});
    EXPECT_TRUE(log.contains(QStringLiteral("Roteirização id: R1 concluída..."))) << log.toStdString();
    // The join follows the order to its manifest and from there to the platform's id, so it passes
    // only if the import created the manifest and also tied order 101 to it.
    EXPECT_EQ(valor(QStringLiteral(
                  "SELECT R.ID_INTEGRACAO_RAVEX FROM ZORVA_VEN.PEDIDO P JOIN ZORVA_VEN.ROMANEIO R "
                  "ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO WHERE P.SEQUENCIAL_PEDIDO = 101")),
              QStringLiteral("R1"));
    EXPECT_EQ(tela.qryRetorno->rowCount(), 1);
}

// The integration screen of a Ravex company: company 1 lists orders 101 and 103 as pending today.
class TelaIntegracaoRavex : public TelaMonitoramento {
protected:
    void SetUp() override {
        TelaMonitoramento::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString hoje =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        // Completes the platform fixture's data with what the pending list reads: state,
        // representative, category, closed orders dated today, and an item for order 103.
        // Categories and representatives are inserted before the orders are updated to point at
        // them.
        for (const QString& sql : {
                 QStringLiteral(
                     "UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4, ROTEIRIZAR_PEDIDOS = "
                     "'A', ROTEIRIZAR_PEDIDOS_FILTRO = 'E' WHERE CODIGO_EMPRESA = 1"),
                 QStringLiteral(
                     "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES "
                     "('%1', 1)")
                     .arg(UsuarioBanco()),
                 QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('MT', 'Mato Grosso')"),
                 QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET UF = 'MT'"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) VALUES "
                     "(1, 'Rep')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, DESCRICAO) "
                     "VALUES (1, 'Venda')"),
                 QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET FECHADO = 1, CODIGO_REPRESENTANTE = 1, "
                                "SEQUENCIAL_CATEGORIA_PEDIDO = 1, DATA_EMISSAO = '%1' "
                                "WHERE SEQUENCIAL_PEDIDO IN (101, 103)")
                     .arg(hoje),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                     "SEQUENCIAL_PRODUTO, QUANTIDADE, VALOR_UNITARIO, TIPO_UNIDADE_MEDIDA, EXPEDIDO) "
                     "VALUES (1031, 103, 303, 1, 10, 'U', 0)"),
             })
            executa(sql);
        module().SetEmpresa(1);
        // The screen is created last, after the layout and the permission are in the database and
        // the company is in the session, because FormCreate works from them.
        m_tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        m_tela->FormCreate();
        m_tela->show();
        // The form's log as the operator reads it, once per showing.
        m_tela->showModal = [this](QDialog& janela) {
            const auto* form = qobject_cast<TF_IntegracaoMonitoramentoViagens*>(&janela);
            ASSERT_NE(form, nullptr);
            EXPECT_FALSE(form->pnlRomaneio->isVisibleTo(form));
            EXPECT_FALSE(form->pnlOperacoes->isVisibleTo(form));
            m_logs << form->memoRetorno->toPlainText();
        };
    }
    void TearDown() override {
        // The screen goes before the dialogs and the database that the base classes release, so
        // nothing it does while closing finds them gone.
        m_tela.reset();
        TelaMonitoramento::TearDown();
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> m_tela;
    // One entry per showing of the form, so its size tells how often the operator was interrupted,
    // not how many records were sent.
    QStringList m_logs;
};

// "Enviar" hands the current pending order to the platform, whichever page shows, and the list is read
// again: the order sent leaves it.
TEST_P(TelaIntegracaoRavex, EnviarHandsTheCurrentPendingOrderOver) {
    ASSERT_EQ(m_tela->B_Gerar->text(), QStringLiteral("Enviar"));
    // No list yet: nothing to send.
    m_tela->B_Gerar->click();
    EXPECT_TRUE(m_logs.isEmpty());

    m_tela->B_Localizar->click();
    ASSERT_EQ(m_tela->Q_Pedidos->rowCount(), 2);
    // The current row decides what is sent, not the marks. The page is then switched to the sent
    // list, to show that the button still takes its order from the pending one.
    m_tela->Q_Pedidos->setCurrentRow(m_tela->Q_Pedidos->findKey(101));
    m_tela->pgPedidos->setCurrentWidget(m_tela->tabPedidoEnviado);
    m_tela->B_Gerar->click();
    ASSERT_EQ(m_logs.size(), 1);
    EXPECT_TRUE(m_logs[0].endsWith(QStringLiteral("Pedido integrado com sucesso...\n\n")))
        << m_logs[0].toStdString();
    // The integration record is for 101, the row made current, and not for 103, which was listed
    // beside it.
    EXPECT_EQ(valor(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO_INTEGRACAO")),
              QStringLiteral("101"));
    EXPECT_FALSE(m_tela->pnlProgressBar->isVisible());
    EXPECT_TRUE(m_dialogos->messages().isEmpty());
}

// The vehicles' "Enviar" sends every marked vehicle through one form, shows its log once, and reads the
// list again with the platform's ids and no marks.
TEST_P(TelaIntegracaoRavex, VehicleEnviarSendsTheMarkedVehiclesThroughOneForm) {
    // Going to this page is what opens the vehicle list; no search button is needed.
    m_tela->pgPrincipal->setCurrentWidget(m_tela->tbCargaInicial);
    ASSERT_TRUE(m_tela->qryVeiculos->isOpen());
    ASSERT_EQ(m_tela->btnCargaVeiculos->text(), QStringLiteral("Enviar"));
    QList<int> marcadas;
    // Rows are picked by vehicle code and not by position, so the test does not depend on the
    // list's order. The assert after the loop makes sure both were found before they are marked.
    for (int linha = 0; linha < m_tela->qryVeiculos->rowCount(); ++linha)
        if (QStringList{QStringLiteral("7"), QStringLiteral("8")}.contains(
                m_tela->qryVeiculos->value(linha, QStringLiteral("CODIGO")).toString()))
            marcadas << linha;
    ASSERT_EQ(marcadas.size(), 2);
    m_tela->qryVeiculos->changeMarks(marcadas, RowCacheModel::MarkChange::Mark);
    m_dialogos->answer(Dialogs::Answer::Yes);
    m_tela->btnCargaVeiculos->click();
    EXPECT_EQ(m_dialogos->texts(),
              QStringList{QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?")});
    ASSERT_EQ(m_logs.size(), 1);
    // The log is split into lines and the exact line is counted: two vehicles leave two successes
    // in a single log, which together with the one showing proves that the same form served both.
    EXPECT_EQ(m_logs[0].split(u'\n').count(QStringLiteral("Veículo enviado com sucesso...")), 2)
        << m_logs[0].toStdString();
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO_EQUIPAMENTO FROM ZORVA_FRO.EQUIPAMENTO WHERE "
                                    "ID_INTEGRACAO_RAVEX IS NOT NULL ORDER BY CODIGO_EQUIPAMENTO")),
              (QStringList{QStringLiteral("7"), QStringLiteral("8")}));
    // Non-null ids show that the list was read again after the sending, since the rows read before
    // it would still lack them.
    for (int linha = 0; linha < m_tela->qryVeiculos->rowCount(); ++linha) {
        EXPECT_FALSE(m_tela->qryVeiculos->isMarked(linha)) << linha;
        EXPECT_FALSE(m_tela->qryVeiculos->value(linha, QStringLiteral("ID_INTEGRACAO_RAVEX")).isNull())
            << linha;
    }
}

// "Processar Retorno" searches the lists again once the operator has read the form's log: the pending list
// shows the manifest the order got, and the marks made before are gone with the old list.
TEST_P(TelaIntegracaoRavex, ProcessarRetornoSearchesTheListsAgain) {
    umaRotaComOPedido101();
    m_tela->B_Localizar->click();
    ASSERT_EQ(m_tela->Q_Pedidos->rowCount(), 2);
    // The starting point matters: the order has no manifest yet, so the value found after the
    // import can only come from reading the list again.
    EXPECT_TRUE(
        m_tela->Q_Pedidos->value(m_tela->Q_Pedidos->findKey(101), QStringLiteral("SEQUENCIAL_ROMANEIO"))
            .isNull());
    m_tela->findChild<QToolButton*>(QStringLiteral("b_SelecionarTodos"))->click();
    m_dialogos->answer(Dialogs::Answer::Yes);
    m_tela->B_ProcessarRetorno->click();
    ASSERT_EQ(m_logs.size(), 1);
    // The row is looked up anew because the list was reloaded and the order may have moved. The
    // assert stops the test before a row that was not found is read.
    const int linha = m_tela->Q_Pedidos->findKey(101);
    ASSERT_GE(linha, 0);
    EXPECT_EQ(m_tela->Q_Pedidos->value(linha, QStringLiteral("SEQUENCIAL_ROMANEIO")).toString(),
              valor(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R1'")));
    for (int outra = 0; outra < m_tela->Q_Pedidos->rowCount(); ++outra)
        EXPECT_FALSE(m_tela->Q_Pedidos->isMarked(outra)) << outra;
    EXPECT_EQ(m_tela->qryRetorno->rowCount(), 1);
    EXPECT_FALSE(m_tela->pnlProgressBar->isVisible());
}

// The TEST_P cases run only when their own fixture class is instantiated. A derived fixture is a
// suite of its own, so a new one needs its line here even if its base already has one.
INSTANTIATE_FOR_BOTH_BACKENDS(TelaMonitoramento);
INSTANTIATE_FOR_BOTH_BACKENDS(TelaIntegracaoRavex);

/*
 * Checks the routing integration screen in two layers: the pure layout rules (clock tolerance,
 * captions, which pages a layout shows), then the screen itself over a real schema. The screen
 * tests share one fixture, which seeds companies, parameters and four pending orders, and then
 * opens the screen for a chosen company. A test drives the screen through its own handlers and
 * buttons, and reads the result back from the row caches, the tabs and the scripted dialogs. The
 * session's company has to be set before the screen is created, and a list has no rows to check
 * until a search has opened it.
 */
#include "errordialog.h"
#include "gridproxymodel.h"
#include "gridview.h"
#include "handlerguard.h"
#include "librarydatabase.h"
#include "regrasleiaute.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "telaintegracao.h"

#include "progresspanel.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QProxyStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

TEST(LayoutRules, ModalScreenOnlyWithinThreeHoursOfTheServer) {
    const QDateTime server(QDate(2023, 12, 13), QTime(14, 0, 0));
    struct Case {
        qint64 secondsAhead;
        bool agrees;
    };
    // The limit is inclusive in both directions: 10800 seconds ahead or behind still agrees, 10801
    // does not. The 24-hour case has the same time of day on another date, so a comparison of
    // times alone would let it through.
    const Case cases[] = {
        {0, true},         {3 * 3600, true}, {-3 * 3600, true}, {3 * 3600 + 1, false}, {-3 * 3600 - 1, false},
        {24 * 3600, false}};
    for (const Case& c : cases)
        EXPECT_EQ(layout::clocksAgree(server, server.addSecs(c.secondsAhead)), c.agrees) << c.secondsAhead;
}

TEST(LayoutRules, CaptionsAndPagesPerLayout) {
    EXPECT_EQ(layout::caption(1), QStringLiteral("Integração Pedidos Roteirizador"));
    EXPECT_EQ(layout::caption(2), QStringLiteral("Integração Pedidos - Visilog"));
    EXPECT_EQ(layout::caption(3), QStringLiteral("Integração Pedidos Pathfind"));
    EXPECT_EQ(layout::caption(4), QStringLiteral("Integração Pedidos Ravex 2.0"));
    EXPECT_EQ(layout::caption(5), QStringLiteral("Integração Pedidos Roadnet"));
    // Layout 0 has no caption of its own. The screen falls back to a general title in that case,
    // as the test of company 2 shows.
    EXPECT_EQ(layout::caption(0), QString());
    // The range runs one past each end, 0 and 6, to pin both limits. Layout 2 is where the two
    // rules part: it shows returns but no initial load.
    for (int l = 0; l <= 6; ++l) {
        EXPECT_EQ(layout::showsReturns(l), l >= 2 && l <= 5) << l;
        EXPECT_EQ(layout::showsInitialLoad(l), l >= 3 && l <= 5) << l;
    }
}

// Companies 1 (generic router), 5 (Roadnet) and 2 (no parameters), with a few pending orders of 1.
class IntegracaoScreen : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip in the base SetUp leaves only that function, so it has to be asked about here.
        // Without this return the inserts below would run with no database prepared.
        if (IsSkipped())
            return;
        // The permissions are granted to the user the connection runs as, since the company list
        // is filtered by that user. Company 7 gets no grant on purpose, so that a test can see it
        // missing from the list.
        const QString user = UsuarioBanco();
        // Order matters in this list: companies come before their permissions and parameters, and
        // state and customer type before the customers that refer to them. Company 2 gets a
        // permission but no row in PARAMETROS, which makes it the case without a layout.
        for (const QString& sql : {
                 QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, "
                                "'Alfa'), (2, 'Beta'), (5, 'Gama'), (7, 'Sem permissão')"),
                 QStringLiteral("INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                "VALUES ('%1', 1), ('%1', 2), ('%1', 5)")
                     .arg(user),
                 QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, "
                                "ROTEIRIZAR_PEDIDOS, "
                                "ROTEIRIZAR_PEDIDOS_FILTRO) VALUES (1, 1, 'A', 'E'), (5, 5, 'A', 'E')"),
                 QStringLiteral("INSERT INTO ZORVA_MAT.ESTADO (UF, NOME) VALUES ('SP', 'São Paulo')"),
                 QStringLiteral("INSERT INTO ZORVA_FIN.TIPO_CLIENTE (SEQUENCIAL_TIPO_CLIENTE, DESCRICAO) "
                                "VALUES (1, 'Varejo')"),
                 QStringLiteral("INSERT INTO ZORVA_FIN.REPRESENTANTE (CODIGO_REPRESENTANTE, RAZAO_SOCIAL) "
                                "VALUES (1, 'Rep')"),
                 QStringLiteral("INSERT INTO ZORVA_VEN.CATEGORIA_PEDIDO (SEQUENCIAL_CATEGORIA_PEDIDO, "
                                "DESCRICAO) VALUES (1, 'Venda')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, UF, "
                     "SEQUENCIAL_TIPO_CLIENTE, BAIRRO) VALUES "
                     "(10, 'Cliente Dez', 'SP', 1, 'Centro'), (11, 'Cliente Onze', 'SP', 1, 'Porto')"),
                 QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, "
                                "DESCRICAO, PESO_LIQUIDO) VALUES (1, 'P', 'P', 1)"),
             })
            host().exec(sql);
        // The orders are dated today so that they fall inside the screen's default period, which
        // runs from 30 days ago to today. A fixed date would drop out of the search as time
        // passes.
        const QString today =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        // Odd orders go to customer 10 in Centro and even ones to customer 11 in Porto, so orders
        // 1 and 3 share a district and a filter on BAIRRO splits the four in half.
        for (int pedido = 1; pedido <= 4; ++pedido) {
            host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                       "SITUACAO, FECHADO, DATA_EMISSAO, "
                                       "CODIGO_CLIENTE, CODIGO_REPRESENTANTE, SEQUENCIAL_CATEGORIA_PEDIDO) "
                                       "VALUES (%1, 1, 'A', 1, '%2', %3, 1, 1)")
                            .arg(pedido)
                            .arg(today)
                            .arg(pedido % 2 ? 10 : 11));
            // Each order gets one item with the order's own number as its key. The product weighs
            // 1, so the volume calculation has a divisor; the test of products without weight
            // depends on adding an item that has none.
            host().exec(
                QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, "
                               "SEQUENCIAL_PEDIDO, SEQUENCIAL_PRODUTO, "
                               "EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (%1, %1, 1, 0, 'U', 2)")
                    .arg(pedido));
        }
    }

    // The company goes into the session first because FormCreate takes its starting company from
    // there. The screen is also really shown, as isVisible() is false for every child of a window
    // that is not. The caller owns the screen and may destroy it before opening another.
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> openScreen(int company) {
        module().SetEmpresa(company);
        auto screen = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        screen->FormCreate();
        screen->show();
        return screen;
    }

    // Asks the tab bar and not the page: a page that is not the current one reports itself
    // invisible even when its tab is on offer.
    static bool tabVisible(QTabWidget* tabs, QWidget* page) {
        return tabs->isTabVisible(tabs->indexOf(page));
    }
    // Answers and file choices are queued here before the click that needs them, and the texts
    // shown are read back afterwards. With nothing queued, a question counts as declined and a
    // file dialog as cancelled.
    ScriptedDialogs m_dialogs;
};
INSTANTIATE_FOR_BOTH_BACKENDS(IntegracaoScreen);

TEST_P(IntegracaoScreen, OpensOnTheSessionsCompanyWithPermittedCompaniesOnly) {
    auto screen = openScreen(1);
    QStringList companies;
    for (int i = 0; i < screen->cmbEmpresa->count(); ++i)
        companies << screen->cmbEmpresa->itemText(i);
    // The whole list is compared, so company 7 appearing would fail as surely as a missing one.
    // The leading space and the two-digit code are part of the text.
    EXPECT_EQ(companies, (QStringList{QStringLiteral(" 01 - Alfa"), QStringLiteral(" 02 - Beta"),
                                      QStringLiteral(" 05 - Gama")}));
    EXPECT_EQ(screen->codigoEmpresa(), 1);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Integração Pedidos Roteirizador"));
    // Two separate periods start here: the order search covers the last 30 days, while the
    // customers of the initial load go back 360.
    EXPECT_EQ(screen->edtDataFinal->date(), QDate::currentDate());
    EXPECT_EQ(screen->edtDataInicial->date(), QDate::currentDate().addDays(-30));
    EXPECT_EQ(screen->dataInicialClientes, QDate::currentDate().addDays(-360));
    EXPECT_EQ(screen->pgPedidos->currentWidget(), screen->tabPedidoPendente);
    EXPECT_FALSE(screen->pnlProgressBar->isVisible());
    // Opening the screen runs no search; the pending list stays closed until the operator asks for
    // it.
    EXPECT_FALSE(screen->Q_Pedidos->isOpen());
}

TEST_P(IntegracaoScreen, CompanyWithoutParametersHidesReturnsAndInitialLoad) {
    auto screen = openScreen(2);
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Integração Roteirização"));
    EXPECT_FALSE(screen->B_ProcessarRetorno->isVisible());
    EXPECT_FALSE(tabVisible(screen->pgPedidos, screen->tabRoteirizados));
    EXPECT_FALSE(tabVisible(screen->pgPrincipal, screen->tbCargaInicial));
    // The search has to work without a PARAMETROS row too: it ends in an empty list, not in an
    // error.
    screen->B_LocalizarClick();
    EXPECT_EQ(screen->Q_Pedidos->rowCount(), 0);
}

TEST_P(IntegracaoScreen, ChangingCompanyAdaptsPagesButKeepsTheCaption) {
    auto screen = openScreen(1);
    EXPECT_FALSE(screen->B_ProcessarRetorno->isVisible());
    // Setting the index from code does not open or close the combo's popup, so the close-up
    // handler is called by hand. Tests that change company need both steps, in this order.
    screen->cmbEmpresa->setCurrentIndex(screen->cmbEmpresa->findData(5));
    screen->cmbEmpresaCloseUp();
    EXPECT_TRUE(screen->B_ProcessarRetorno->isVisible());
    EXPECT_TRUE(tabVisible(screen->pgPedidos, screen->tabRoteirizados));
    EXPECT_TRUE(tabVisible(screen->pgPrincipal, screen->tbCargaInicial));
    // The title still names the layout of company 1, although the pages already follow company 5.
    EXPECT_EQ(screen->windowTitle(), QStringLiteral("Integração Pedidos Roteirizador"));
}

// A list on screen always belongs to the chosen company: the orders ticked for company 1 do not stay
// ticked under company 5, whose layout and folder a remittance would use.
TEST_P(IntegracaoScreen, ChangingCompanySearchesTheCurrentListAndClosesTheOthers) {
    auto screen = openScreen(1);
    // The sent list is searched first so that it is open when the company changes; otherwise its
    // being closed afterwards would prove nothing. The pending page is then made current, as that
    // is the list the change must search again.
    screen->pgPedidos->setCurrentWidget(screen->tabPedidoEnviado);
    screen->B_LocalizarClick();
    screen->pgPedidos->setCurrentWidget(screen->tabPedidoPendente);
    screen->B_LocalizarClick();
    ASSERT_EQ(screen->Q_Pedidos->rowCount(), 4);
    screen->findChild<QToolButton*>(QStringLiteral("b_SelecionarTodos"))->click();
    ASSERT_TRUE(screen->Q_PedidosEnviados->isOpen());
    screen->carregaClientesCargaInicial();
    ASSERT_TRUE(screen->Q_CargaIinicialCliente->isOpen());

    screen->cmbEmpresa->setCurrentIndex(screen->cmbEmpresa->findData(5));
    screen->cmbEmpresaCloseUp();
    EXPECT_TRUE(screen->Q_Pedidos->isOpen());
    // Open with no rows, and not merely closed: the search did run again, and company 5 has no
    // pending orders in this fixture.
    EXPECT_EQ(screen->Q_Pedidos->rowCount(), 0);
    EXPECT_FALSE(screen->Q_PedidosEnviados->isOpen());
    EXPECT_FALSE(screen->Q_PedidosInconsistentes->isOpen());
    // The initial load's customers were the other company's.
    EXPECT_FALSE(screen->Q_CargaIinicialCliente->isOpen());
    EXPECT_TRUE(screen->qryRetorno->isOpen());

    // Going back to company 1 brings the same four orders, which shows that the marks were dropped
    // and not just hidden while the other company was chosen.
    screen->cmbEmpresa->setCurrentIndex(screen->cmbEmpresa->findData(1));
    screen->cmbEmpresaCloseUp();
    ASSERT_EQ(screen->Q_Pedidos->rowCount(), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_FALSE(screen->Q_Pedidos->isMarked(row));
}

// The operator lands on the pending list, never on the re-send list by accident.
TEST_P(IntegracaoScreen, PagesComeBackToThePendingList) {
    auto screen = openScreen(5);
    screen->show();
    // The current page is one that company 1 does not have. Once its tab is hidden another page
    // must take its place, and it has to be the pending list.
    screen->pgPedidos->setCurrentWidget(screen->tabRoteirizados);
    screen->cmbEmpresa->setCurrentIndex(screen->cmbEmpresa->findData(1));
    screen->cmbEmpresaCloseUp();
    EXPECT_EQ(screen->pgPedidos->currentWidget(), screen->tabPedidoPendente);

    screen->cmbEmpresa->setCurrentIndex(screen->cmbEmpresa->findData(5));
    screen->cmbEmpresaCloseUp();
    screen->pgPedidos->setCurrentWidget(screen->tabPedidoEnviado);
    // Leaving for the initial load and returning is enough to reset the inner pages, even with the
    // company unchanged.
    screen->pgPrincipal->setCurrentWidget(screen->tbCargaInicial);
    screen->pgPrincipal->setCurrentWidget(screen->tabPedidos);
    EXPECT_EQ(screen->pgPedidos->currentWidget(), screen->tabPedidoPendente);
}

// A new search keeps the widths and the order the operator gave the columns.
TEST_P(IntegracaoScreen, SearchingAgainKeepsTheOperatorsColumns) {
    auto screen = openScreen(1);
    screen->B_LocalizarClick();
    GridView* grid = screen->cxGridPendentesDBTV;
    QHeaderView* header = grid->horizontalHeader();
    const int pedido = screen->Q_Pedidos->columnIndex(QStringLiteral("SEQUENCIAL_PEDIDO"));
    const int bairro = screen->Q_Pedidos->columnIndex(QStringLiteral("BAIRRO"));
    // resizeSection takes the logical column, while moveSection takes visual positions, hence the
    // visualIndex call. BAIRRO ends up as the second column on screen, at position 1.
    header->resizeSection(bairro, 333);
    header->moveSection(header->visualIndex(bairro), 1);
    const QList<int> before = grid->visibleColumns();

    screen->B_LocalizarClick();
    EXPECT_EQ(header->sectionSize(bairro), 333);
    EXPECT_EQ(grid->visibleColumns(), before);
    EXPECT_EQ(grid->visibleColumns().value(1), bairro);
    // Guards against the width being restored by position or given to every column: the 333 must
    // stay with BAIRRO alone of the two.
    EXPECT_NE(header->sectionSize(pedido), 333);
}

// Numbers line up at the right; a file path keeps its file name in view.
TEST_P(IntegracaoScreen, NumbersAlignRightAndPathsKeepTheirFileName) {
    auto screen = openScreen(1);
    screen->B_LocalizarClick();
    const GridProxyModel& proxy = screen->cxGridPendentesDBTV->proxy();
    // The mask drops the vertical part of the alignment, so only left or right is compared. A
    // column that gave no alignment would yield 0, which equals neither.
    const auto alignment = [&](const char* field) {
        const int column = screen->Q_Pedidos->columnIndex(QString::fromLatin1(field));
        return proxy.index(0, column).data(Qt::TextAlignmentRole).value<Qt::Alignment>() &
               Qt::AlignHorizontal_Mask;
    };
    EXPECT_EQ(alignment("TOTAL_PESO"), Qt::AlignRight);
    EXPECT_EQ(alignment("SEQUENCIAL_PEDIDO"), Qt::AlignRight);
    EXPECT_EQ(alignment("BAIRRO"), Qt::AlignLeft);

    GridView* enviados = screen->cxGridEnviadosDBTV;
    // The pending lists need no such row, but the sent list does: it gives order 1 an integration
    // record with a path too long to be read whole in a narrow column.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, "
        "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (1, 1, 'A', 'E', "
        "'/srv/roteirizador/entrada/empresa-01/remessas-de-dezembro/PED13122023_140533.txt')"));
    screen->pgPedidos->setCurrentWidget(screen->tabPedidoEnviado);
    screen->B_LocalizarClick();
    const int arquivo = screen->Q_PedidosEnviados->columnIndex(QStringLiteral("NOME_ARQUIVO"));
    const int razao = screen->Q_PedidosEnviados->columnIndex(QStringLiteral("RAZAO_SOCIAL"));
    ASSERT_GE(arquivo, 0);
    ASSERT_GT(screen->Q_PedidosEnviados->rowCount(), 0);
    // How each cell is cut, as the grid hands it to the style that paints it.
    class CorteDasCelulas final : public QProxyStyle {
    public:
        // Notes the elide mode per column and then paints as usual. The map is mutable because
        // drawControl is const, and the cast guards against options of other kinds.
        void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                         const QWidget* widget) const override {
            if (const auto* celula = qstyleoption_cast<const QStyleOptionViewItem*>(option);
                celula && element == CE_ItemViewItem)
                corte[celula->index.column()] = celula->textElideMode;
            QProxyStyle::drawControl(element, option, painter, widget);
        }
        mutable QHash<int, Qt::TextElideMode> corte;
    };
    // setStyle does not take ownership of the style, so the test has to take it off the grid
    // before deleting it. Deleting it first would leave the grid with a dangling pointer.
    auto* estilo = new CorteDasCelulas;
    enviados->setStyle(estilo);
    enviados->resize(900, 300);
    // Only cells in view are painted, so the column is scrolled into sight before grab() forces a
    // synchronous paint. Clearing the map first, with ElideNone as the default, makes a column
    // that was not painted fail instead of passing on an older value.
    const auto corteDe = [&](int coluna) {
        estilo->corte.clear();
        enviados->scrollTo(enviados->model()->index(0, coluna));
        enviados->grab();
        return estilo->corte.value(coluna, Qt::ElideNone);
    };
    EXPECT_EQ(corteDe(arquivo), Qt::ElideLeft);
    EXPECT_EQ(corteDe(razao), Qt::ElideRight);
    enviados->setStyle(nullptr);
    delete estilo;
}

TEST_P(IntegracaoScreen, InvertingAFilteredGridFlipsOnlyTheRowsItShows) {
    auto screen = openScreen(1);
    screen->B_LocalizarClick();
    ASSERT_EQ(screen->Q_Pedidos->rowCount(), 4);
    screen->cxGridPendentesDBTV->setColumnFilter(QStringLiteral("BAIRRO"), QStringLiteral("Centro"));
    screen->findChild<QToolButton*>(QStringLiteral("b_InverterSelecao"))->click();
    QList<int> marked;
    // The loop goes over the cache and not the grid: the filter hides rows from view, but the
    // cache still holds all four. Orders 2 and 4, from Porto, must have stayed unmarked.
    for (int row = 0; row < screen->Q_Pedidos->rowCount(); ++row)
        if (screen->Q_Pedidos->isMarked(row))
            marked << screen->Q_Pedidos->value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toInt();
    EXPECT_EQ(marked, (QList<int>{1, 3}));
    // A new search brings every row back unmarked.
    screen->B_LocalizarClick();
    EXPECT_FALSE(screen->Q_Pedidos->isMarked(0));
}

TEST_P(IntegracaoScreen, SearchOnRoteirizadosRefreshesOnlyTheReturns) {
    auto screen = openScreen(5);
    // Company 5 is used because its layout has this page. The current page alone decides what a
    // search reads, so the three order lists must remain closed.
    screen->pgPedidos->setCurrentWidget(screen->tabRoteirizados);
    screen->B_LocalizarClick();
    EXPECT_TRUE(screen->qryRetorno->isOpen());
    EXPECT_FALSE(screen->Q_Pedidos->isOpen());
    EXPECT_FALSE(screen->Q_PedidosEnviados->isOpen());
    EXPECT_FALSE(screen->Q_PedidosInconsistentes->isOpen());
}

TEST_P(IntegracaoScreen, ExportingAnEmptyListShowsNothingAndPrintingOneWarns) {
    auto screen = openScreen(5);
    screen->B_LocalizarClick();
    ASSERT_EQ(screen->Q_Pedidos->rowCount(), 0);
    // The export gives up before asking for a file name, so neither a file request nor a message
    // may appear. Printing, just below, does speak up on the same empty list.
    screen->findChild<QToolButton*>(QStringLiteral("btnExportaExcel"))->click();
    EXPECT_TRUE(m_dialogs.fileRequests().isEmpty());
    EXPECT_TRUE(m_dialogs.messages().isEmpty());

    screen->findChild<QToolButton*>(QStringLiteral("SpeedButton3"))->click();
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral(
                                     "ATENÇÃO! Não existem dados inconsistentes visíveis para a impressão")});
}

TEST_P(IntegracaoScreen, ProcessingAReturnAsksFirstThenHandsTheFileToTheLayoutsImporter) {
    // The vehicle and order 50 are what the return file will refer to by plate and number. The
    // order belongs to company 5, whose layout does the import.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO) "
                       "VALUES (7, 'ABC-1234', 'A')"));
    host().exec(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                               "CODIGO_CLIENTE) VALUES (50, 5, 'A', 10)"));
    QTemporaryDir pasta;
    // Each call rewrites the same file. The QFile closes when the lambda returns, so the contents
    // are on disk before the path reaches the screen.
    const auto arquivo = [&](const QByteArray& conteudo) {
        const QString caminho = pasta.filePath(QStringLiteral("rotas.txt"));
        QFile file(caminho);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(conteudo);
        return caminho;
    };
    const QString pergunta = QStringLiteral("Deseja Confirmar o Processo de Retorno?");

    // A layout without returns: the question, then nothing.
    auto generico = openScreen(1);
    m_dialogs.answer(Dialogs::Answer::Yes);
    generico->B_ProcessarRetornoClick();
    EXPECT_EQ(m_dialogs.texts(), QStringList{pergunta});
    EXPECT_TRUE(m_dialogs.fileRequests().isEmpty());
    generico.reset();

    auto screen = openScreen(5);
    QStringList modais;
    // Replaces the modal display, which would wait for an operator, by a record of the window's
    // title.
    screen->showModal = [&](QDialog& tela) { modais << tela.windowTitle(); };
    // Declined, then a cancelled file dialog: no import, no message of its own.
    m_dialogs.clearMessages();
    screen->B_ProcessarRetornoClick();
    m_dialogs.answer(Dialogs::Answer::Yes);
    screen->B_ProcessarRetornoClick();
    EXPECT_EQ(m_dialogs.texts(), (QStringList{pergunta, pergunta}));
    // Two clicks but one file request: the declined question stopped the first before the file
    // dialog.
    ASSERT_EQ(m_dialogs.fileRequests().size(), 1);
    EXPECT_EQ(m_dialogs.fileRequests()[0].filter, QStringLiteral("Arquivos de Texto (*.txt)|*.TXT"));

    m_dialogs.clearMessages();
    m_dialogs.answer(Dialogs::Answer::Yes);
    // The plate matches the vehicle inserted above and 50 matches the order, so the import goes
    // through with no list of inconsistencies.
    m_dialogs.chooseFile(arquivo("ABC-1234;10;1;2026-12-01;50;1\r\n"));
    screen->B_ProcessarRetornoClick();
    EXPECT_EQ(m_dialogs.texts(), (QStringList{pergunta, QStringLiteral("Arquivo importado com sucesso!")}));
    EXPECT_TRUE(modais.isEmpty());
    // The routed list is reopened with the new return.
    ASSERT_TRUE(screen->qryRetorno->isOpen());
    EXPECT_EQ(screen->qryRetorno->rowCount(), 1);

    m_dialogs.answer(Dialogs::Answer::Yes);
    // Same line with order 999, which does not exist. The inconsistencies window opens, and the
    // count of returns stays at 1 because nothing was added.
    m_dialogs.chooseFile(arquivo("ABC-1234;10;1;2026-12-01;999;1\r\n"));
    screen->B_ProcessarRetornoClick();
    EXPECT_EQ(modais, QStringList{QStringLiteral("Importação Roadnet Inconsistências")});
    EXPECT_EQ(screen->qryRetorno->rowCount(), 1);
}

TEST_P(IntegracaoScreen, APendingListWithoutAWeightToCountVolumesNamesTheProducts) {
    // The host words a bare division by zero; the list's own text names the products instead.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM) VALUES (1, 'division by zero', "
        "'Há item de pedido sem peso médio e sem peso líquido do produto: não foi possível calcular os "
        "volumes. Verifique o cadastro do produto.')"));
    // Product 2 is left without a net weight, and the item below puts it into order 3. The good
    // items stay in the list, so the message has to single out CX-9.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO) "
                       "VALUES (2, 'CX-9', 'Caixa sem peso')"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.ITEM_PEDIDO (SEQUENCIAL_ITEM_PEDIDO, SEQUENCIAL_PEDIDO, "
                       "SEQUENCIAL_PRODUTO, EXPEDIDO, TIPO_UNIDADE_MEDIDA, QUANTIDADE) VALUES (9, 3, 2, "
                       "0, 'K', 4)"));
    TF_Erro dialogo;
    QStringList exibidas;
    dialogo.showModal = [&](TF_Erro& erro) { exibidas << erro.Memo1->toPlainText(); };
    // The handler refers to the local dialog, so it is removed right after the click, before those
    // locals can go out of scope. The dialog's display is replaced too, and its memo is kept as
    // text.
    setErrorHandler([&](const std::exception& error) { dialogo.Translate(nullptr, error); });
    auto screen = openScreen(1);
    screen->B_Localizar->click();
    setErrorHandler({});
    EXPECT_EQ(exibidas,
              QStringList{QStringLiteral(
                  "Há item de pedido sem peso médio e sem peso líquido do produto: não foi possível "
                  "calcular os volumes. Verifique o cadastro do produto.\nCX-9 - Caixa sem peso")});
    // A search that fails must not leave a half-read list open.
    EXPECT_FALSE(screen->Q_Pedidos->isOpen());
}

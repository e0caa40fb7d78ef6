/*
 * Runs the initial load page of the integration screen against a seeded database, on each backend.
 * The fixture gives every company its export layout and folder, and a test opens the screen for
 * one company, moves between tabs and clicks buttons by object name. Results are read from the
 * lists behind the grids, from the files written and from the texts that the scripted dialogs
 * recorded. An answer has to be queued before the click that asks for it, since the click runs its
 * handler to the end.
 */
#include "errors.h"
#include "gridview.h"
#include "handlerguard.h"
#include "librarydatabase.h"
#include "progresspanel.h"
#include "rowcachemodel.h"
#include "scripteddialogs.h"
#include "sessionservices.h"
#include "telaintegracao.h"
#include "testhelpers.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QToolButton>

// Companies 3 (PathFind), 4 (Ravex) and 5 (Roadnet), each writing into a folder of its own, with groups,
// vehicles and two customers who bought today.
class CargaInicialScreen : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so it has
        // to be checked here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        ASSERT_TRUE(m_pasta.isValid());
        // The orders are dated today, inside the default customer period that ends today. Company
        // 3 has orders from customers 10 and 11, company 5 only one from customer 11, which is
        // what the customer tests count on.
        const QString hoje =
            QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 08:00:00");
        for (const QString& sql : {
                 QStringLiteral(
                     "INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (3, 'Path'), "
                     "(4, 'Ravex'), (5, 'Roadnet')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES "
                     "('%1', 3), ('%1', 4), ('%1', 5)")
                     .arg(UsuarioBanco()),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, LAYOUT_EXPORTACAO_DADOS, "
                     "ROTEIRIZAR_PEDIDOS, ROTEIRIZAR_PEDIDOS_FILTRO, CAMINHO_GRAVACAO_ARQUIVO_EXP) "
                     "VALUES (3, 3, 'A', 'E', '%1'), (4, 4, 'A', 'E', '%1'), (5, 5, 'A', 'E', '%1')")
                     .arg(diretorio()),
                 QStringLiteral("INSERT INTO ZORVA_MAT.FAMILIA (CODIGO_FAMILIA, DESCRICAO) VALUES (1, "
                                "'Alimentos'), (2, 'Bebidas')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_MAT.GRUPO (CODIGO_FAMILIA, CODIGO_GRUPO, DESCRICAO) VALUES "
                     "(1, 1, 'Grãos'), (1, 2, 'Massas'), (2, 1, 'Sucos')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_MAT.MATERIAL (CODIGO_MATERIAL, CODIGO_FAMILIA, CODIGO_GRUPO) "
                     "VALUES (11, 1, 1), (21, 2, 1)"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.PRODUTO (SEQUENCIAL_PRODUTO, CODIGO_PRODUTO, DESCRICAO, "
                     "SITUACAO, CODIGO_MATERIAL) VALUES (1, 'P11', 'Arroz', 0, 11), "
                     "(2, 'P21', 'Suco', 0, 21)"),
                 QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, "
                                "ATIVO_INATIVO, ID_INTEGRACAO_RAVEX) VALUES (7, 'AAA1111', 'A', 'R-7'), "
                                "(8, 'BBB2222', 'A', NULL), (9, 'CCC3333', 'A', NULL)"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL, ENDERECO, NUMERO, "
                     "UF) VALUES (10, 'ALFA', 'Rua Um', '1', 'MT'), (11, 'BETA', 'Rua Dois', '2', "
                     "'MT')"),
                 QStringLiteral(
                     "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, "
                     "DATA_EMISSAO, CODIGO_CLIENTE) VALUES (1, 3, 'A', '%1', 10), (2, 3, 'A', '%1', 11), "
                     "(3, 5, 'A', '%1', 11)")
                     .arg(hoje),
             })
            host().exec(sql);
    }

    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> abreTela(int empresa) {
        // The company is set in the module before the screen exists, because the screen already
        // has that company's tabs and captions once FormCreate has run.
        module().SetEmpresa(empresa);
        auto tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        tela->FormCreate();
        tela->show();
        return tela;
    }
    void trocaEmpresa(TF_IntegracaoPedidosRoteirizacao& tela, int empresa) {
        // The combo is searched by the company code held as item data. Changing the index in code
        // closes no popup, so the close-up handler is called by hand.
        tela.cmbEmpresa->setCurrentIndex(tela.cmbEmpresa->findData(empresa));
        tela.cmbEmpresaCloseUp();
    }
    static void clica(TF_IntegracaoPedidosRoteirizacao& tela, const char* botao) {
        QToolButton* alvo = tela.findChild<QToolButton*>(QString::fromLatin1(botao));
        // A failed ASSERT returns from this helper only: it avoids the null click, but the calling
        // test goes on with the failure recorded.
        ASSERT_NE(alvo, nullptr) << botao;
        alvo->click();
    }
    // Gives the visibility of the products, vehicles and customers tabs, in that order. It asks
    // the tab widget about each tab rather than the pages themselves, so the answer also holds
    // while the whole page is hidden behind another one.
    static QList<bool> abas(const TF_IntegracaoPedidosRoteirizacao& tela) {
        QList<bool> visiveis;
        for (QWidget* aba : {tela.tbProdutos, tela.tbVeiculos, tela.tbClientes})
            visiveis << tela.pgCargaInicial->isTabVisible(tela.pgCargaInicial->indexOf(aba));
        return visiveis;
    }
    // Walks the rows of the list and not those of the grid, so marks on rows that a column filter
    // hides are counted too. The codes come in list order and may repeat.
    static QList<int> marcados(const RowCacheModel& lista, const char* coluna) {
        QList<int> codigos;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            if (lista.isMarked(linha))
                codigos << lista.value(linha, QString::fromLatin1(coluna)).toInt();
        return codigos;
    }
    static QStringList codigosClientes(const RowCacheModel& lista) {
        QStringList codigos;
        for (int linha = 0; linha < lista.rowCount(); ++linha)
            codigos << lista.value(linha, QStringLiteral("CODIGO_CLIENTE")).toString();
        return codigos;
    }
    // The path lies in the temporary folder but is not created here, which lets a test tell that
    // nothing was exported by the folder's absence.
    QString diretorio() const { return m_pasta.filePath(QStringLiteral("exportacao")); }
    // The name of the first file of the day, for example REMESSA_PRODUTO-05-03-2024.txt; a further
    // export on the same day gets a suffix.
    QString arquivo(const QString& base) const {
        return QDir(diretorio())
            .filePath(QStringLiteral("%1-%2.txt")
                          .arg(base, QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    }

    // Each test gets a new fixture and so a new folder, deleted with it; no test meets the files
    // of another.
    QTemporaryDir m_pasta;
    ScriptedDialogs m_dialogs;
};
INSTANTIATE_FOR_BOTH_BACKENDS(CargaInicialScreen);

// PathFind shows every tab; Ravex only the vehicles, sent with "Enviar" and showing their Ravex id; Roadnet
// products and customers, set whenever the operator comes to the page, also after a change of company.
TEST_P(CargaInicialScreen, TabsCaptionsAndColumnsPerLayout) {
    auto path = abreTela(3);
    path->pgPrincipal->setCurrentWidget(path->tbCargaInicial);
    EXPECT_EQ(abas(*path), (QList<bool>{true, true, true}));
    EXPECT_EQ(path->btnCargaVeiculos->text(), QStringLiteral("Gerar Carga"));
    path->pgCargaInicial->setCurrentWidget(path->tbVeiculos);
    // The index is kept as a number because it is used again for the Ravex screen after this one
    // is gone; both layouts must hold the column at the same position.
    const int idRavex = path->qryVeiculos->columnIndex(QStringLiteral("ID_INTEGRACAO_RAVEX"));
    ASSERT_GE(idRavex, 0);
    EXPECT_TRUE(path->cxGridVeiculosDBTV->isColumnHidden(idRavex));

    // The page is left before the company changes, so that coming back to it is what sets the tabs
    // for the new layout.
    path->pgPrincipal->setCurrentWidget(path->tabPedidos);
    trocaEmpresa(*path, 5);
    path->pgPrincipal->setCurrentWidget(path->tbCargaInicial);
    EXPECT_EQ(abas(*path), (QList<bool>{true, false, true}));
    // Vehicles was the current tab under PathFind. Roadnet hides it, so another tab has to become
    // current.
    EXPECT_NE(path->pgCargaInicial->currentWidget(), path->tbVeiculos);
    path->pgPrincipal->setCurrentWidget(path->tabPedidos);
    trocaEmpresa(*path, 3);
    path->pgPrincipal->setCurrentWidget(path->tbCargaInicial);
    EXPECT_EQ(abas(*path), (QList<bool>{true, true, true}));
    path.reset();

    auto ravex = abreTela(4);
    // Checked before the page is entered: the tabs and captions are already set by then, while the
    // vehicle list is still closed and opens only when its tab shows.
    EXPECT_EQ(abas(*ravex), (QList<bool>{false, true, false}));
    EXPECT_EQ(ravex->btnCargaVeiculos->text(), QStringLiteral("Enviar"));
    EXPECT_EQ(ravex->B_Gerar->text(), QStringLiteral("Enviar"));
    EXPECT_FALSE(ravex->qryVeiculos->isOpen());
    ravex->pgPrincipal->setCurrentWidget(ravex->tbCargaInicial);
    EXPECT_EQ(ravex->pgCargaInicial->currentWidget(), ravex->tbVeiculos);
    ASSERT_TRUE(ravex->qryVeiculos->isOpen());
    EXPECT_FALSE(ravex->cxGridVeiculosDBTV->isColumnHidden(idRavex));
    ravex.reset();

    auto roadnet = abreTela(5);
    roadnet->pgPrincipal->setCurrentWidget(roadnet->tbCargaInicial);
    EXPECT_EQ(abas(*roadnet), (QList<bool>{true, false, true}));
}

// Each list is read when its tab first shows and then keeps the operator's marks; the selection buttons
// act on the rows the grid shows, with the progress panel following and hidden at the end.
TEST_P(CargaInicialScreen, ListsOpenOnceAndTheSelectionButtonsMarkTheShownRows) {
    auto tela = abreTela(3);
    EXPECT_FALSE(tela->qryProdutos->isOpen());
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    ASSERT_TRUE(tela->qryProdutos->isOpen());
    // One row per group and not per family: groups 1 and 2 of family 1, and group 1 of family 2.
    EXPECT_EQ(tela->qryProdutos->rowCount(), 3);
    EXPECT_FALSE(tela->qryVeiculos->isOpen());

    for (const auto& [nome, dica] : {std::pair{"b_SelecionarTodosProdutos", "Selecionar Todos"},
                                     std::pair{"b_DesmarcarTodosProdutos", "Desmarcar Todos"},
                                     std::pair{"b_InverterSelecaoVeiculos", "Inverter Seleção"}})
        EXPECT_EQ(tela->findChild<QToolButton*>(QString::fromLatin1(nome))->toolTip(),
                  QString::fromUtf8(dica));

    clica(*tela, "b_SelecionarTodosProdutos");
    // The group code repeats across families, so all three rows marked read as 1, 2, 1.
    EXPECT_EQ(marcados(*tela->qryProdutos, "CODIGO_GRUPO"), (QList<int>{1, 2, 1}));
    EXPECT_FALSE(tela->pnlProgressBar->isVisible());
    EXPECT_TRUE(tela->pnlProgressBar->cxLblProgressBar->text().isEmpty());
    // The filter leaves only the row of family 2, which was marked, so inverting clears it. The
    // two hidden rows of family 1 keep their marks, hence the result 1, 1.
    tela->cxGridProdutosDBTV->setColumnFilter(QStringLiteral("FAMILIA"), QStringLiteral("Bebidas"));
    clica(*tela, "b_InverterSelecaoProdutos");
    EXPECT_EQ(marcados(*tela->qryProdutos, "CODIGO_FAMILIA"), (QList<int>{1, 1}));

    tela->pgCargaInicial->setCurrentWidget(tela->tbVeiculos);
    ASSERT_TRUE(tela->qryVeiculos->isOpen());
    // Inverting from no marks marks all three vehicles, the next button clears them and the last
    // inversion marks them again. A clear that did nothing would leave the list empty at the end.
    clica(*tela, "b_InverterSelecaoVeiculos");
    clica(*tela, "b_DesmarcarTodosVeiculos");
    clica(*tela, "b_InverterSelecaoVeiculos");
    EXPECT_EQ(marcados(*tela->qryVeiculos, "CODIGO"), (QList<int>{7, 8, 9}));
    // Leaving the tab and then the page, and coming back, must not read the products again: a
    // fresh read would lose the two marks.
    tela->pgCargaInicial->setCurrentWidget(tela->tbProdutos);
    tela->pgPrincipal->setCurrentWidget(tela->tabPedidos);
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    EXPECT_EQ(marcados(*tela->qryProdutos, "CODIGO_FAMILIA"), (QList<int>{1, 1}));
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
}

TEST_P(CargaInicialScreen, ProductAndVehicleLoadsAskFirstAndWriteTheMarkedOnes) {
    auto tela = abreTela(3);
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    const QString produtos = QStringLiteral("Deseja gerar a carga inicial dos produtos selecionados?");

    // No answer is queued for this first click, so the question is recorded and the load stops
    // there. The second click is answered Yes and gets as far as the check for marked rows, which
    // gives two questions and one warning.
    clica(*tela, "btnCargaProdutos");
    m_dialogs.answer(Dialogs::Answer::Yes);
    clica(*tela, "btnCargaProdutos");
    EXPECT_EQ(
        m_dialogs.texts(),
        (QStringList{produtos, produtos,
                     QStringLiteral("OPERAÇÃO NÃO PERMITIDA! É necessário selecionar ao menos um registro. "
                                    "Por favor verifique.")}));
    EXPECT_EQ(m_dialogs.messages().first().title, QStringLiteral("Integração Pedidos Pathfind"));
    // Neither the refused load nor the empty one may create the export folder.
    EXPECT_FALSE(QFileInfo::exists(diretorio()));
    EXPECT_FALSE(tela->pnlProgressBar->isVisible());

    m_dialogs.clearMessages();
    clica(*tela, "b_SelecionarTodosProdutos");
    m_dialogs.answer(Dialogs::Answer::Yes);
    clica(*tela, "btnCargaProdutos");
    EXPECT_EQ(m_dialogs.texts(), (QStringList{produtos, QStringLiteral("Arquivo gerado com sucesso!")}));
    // No line, box or weights: blanks and zeros.
    const QByteArray fim = QByteArray(2, ' ') + QByteArray(65, '0') + "A\r\n";
    // The code is padded to 25 characters and the description to 60: Arroz takes 5 and 55 blanks,
    // Suco 4 and 56. Three groups are marked but only two records follow, because group 2 of
    // family 1 has no product.
    EXPECT_EQ(contentOf(arquivo(QStringLiteral("REMESSA_PRODUTO"))),
              QByteArray("P11") + QByteArray(22, ' ') + "Arroz" + QByteArray(55, ' ') + fim + "P21" +
                  QByteArray(22, ' ') + "Suco" + QByteArray(56, ' ') + fim);
    EXPECT_FALSE(tela->pnlProgressBar->isVisible());

    m_dialogs.clearMessages();
    tela->pgCargaInicial->setCurrentWidget(tela->tbVeiculos);
    clica(*tela, "b_SelecionarTodosVeiculos");
    m_dialogs.answer(Dialogs::Answer::Yes);
    clica(*tela, "btnCargaVeiculos");
    EXPECT_EQ(m_dialogs.texts(),
              (QStringList{QStringLiteral("Deseja gerar a carga inicial dos veículos selecionados?"),
                           QStringLiteral("Arquivo gerado com sucesso!")}));
    EXPECT_EQ(contentOf(arquivo(QStringLiteral("REMESSA_VEICULO"))).count("\r\n"), 3);
}

// "Localizar" on the page loads the customers of the period on screen; the file holds the period the list
// was loaded with, and the list is loaded again afterwards.
TEST_P(CargaInicialScreen, CustomerLoadWritesThePeriodTheListWasLoadedWith) {
    auto tela = abreTela(3);
    EXPECT_EQ(tela->edtDataInicialClientes->date(), QDate::currentDate().addDays(-360));
    EXPECT_EQ(tela->edtDataFinalClientes->date(), QDate::currentDate());
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    tela->pgCargaInicial->setCurrentWidget(tela->tbClientes);

    // Never loaded: the button loads the list with the period on screen first.
    clica(*tela, "SpeedButton2");
    // The customer load asks nothing and, in this layout, reports no success either.
    EXPECT_TRUE(m_dialogs.messages().isEmpty());
    EXPECT_EQ(contentOf(arquivo(QStringLiteral("REMESSA_CLIENTE"))).count("\r\n"), 2);
    EXPECT_EQ(codigosClientes(*tela->Q_CargaIinicialCliente),
              (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    EXPECT_FALSE(tela->pnlProgressBar->isVisible());

    // A period without orders typed in but not searched: the file still has the loaded period's customers.
    tela->edtDataInicialClientes->setDate(QDate(2001, 1, 1));
    tela->edtDataFinalClientes->setDate(QDate(2001, 1, 31));
    // The screen's own end date follows the editor at once, before any search. The file must
    // therefore not be written from it, which the next click checks.
    EXPECT_EQ(tela->dataFinalClientes, QDate(2001, 1, 31));
    clica(*tela, "SpeedButton2");
    const QString segundo =
        QDir(diretorio())
            .filePath(QStringLiteral("REMESSA_CLIENTE-%1_1.txt")
                          .arg(QDate::currentDate().toString(QStringLiteral("dd-MM-yyyy"))));
    // Equal contents show that the second file used the earlier period, although January 2001 was
    // on screen. The reload afterwards does use the period on screen, which has no orders, so the
    // list is open with no rows.
    EXPECT_EQ(contentOf(segundo), contentOf(arquivo(QStringLiteral("REMESSA_CLIENTE"))));
    EXPECT_TRUE(tela->Q_CargaIinicialCliente->isOpen());
    EXPECT_EQ(tela->Q_CargaIinicialCliente->rowCount(), 0);

    tela->edtDataInicialClientes->setDate(QDate::currentDate());
    tela->edtDataFinalClientes->setDate(QDate::currentDate());
    tela->B_Localizar->click();
    EXPECT_EQ(codigosClientes(*tela->Q_CargaIinicialCliente),
              (QStringList{QStringLiteral("10"), QStringLiteral("11")}));
    // On this page the search button loads the customers only; the order and return lists stay
    // closed.
    EXPECT_FALSE(tela->Q_Pedidos->isOpen());
    EXPECT_FALSE(tela->qryRetorno->isOpen());

    // Roadnet's file and its success message, for the company's own customers.
    trocaEmpresa(*tela, 5);
    clica(*tela, "SpeedButton2");
    // The messages were not cleared in this test, so a single text also shows that the two
    // PathFind loads before it said nothing.
    EXPECT_EQ(m_dialogs.texts(), QStringList{QStringLiteral("Arquivo gerado com sucesso!")});
    EXPECT_EQ(codigosClientes(*tela->Q_CargaIinicialCliente), QStringList{QStringLiteral("11")});
}

// Ravex: "Enviar" hands each marked vehicle to the trip monitoring, then reads the list again.
// A writer's failure is told by the writer alone; a list that cannot be read reaches the error dialog.
TEST_P(CargaInicialScreen, ErrorsReachTheOperatorOnce) {
    // The export folder cannot be made: its parent is a regular file.
    QFile comum(m_pasta.filePath(QStringLiteral("comum")));
    ASSERT_TRUE(comum.open(QIODevice::WriteOnly));
    comum.close();
    // Without a WHERE clause this changes the folder of every company, and it runs before the
    // screen is opened. A folder cannot be made below a regular file, so the export has to fail.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = '%1'")
                    .arg(m_pasta.filePath(QStringLiteral("comum/sub"))));
    QStringList erros;
    // The handler holds a reference to the local list, so it has to be taken out again before the
    // test ends.
    setErrorHandler([&](const std::exception& erro) { erros << errorText(erro); });
    auto tela = abreTela(3);
    tela->pgPrincipal->setCurrentWidget(tela->tbCargaInicial);
    tela->pgCargaInicial->setCurrentWidget(tela->tbVeiculos);
    clica(*tela, "b_SelecionarTodosVeiculos");
    m_dialogs.answer(Dialogs::Answer::Yes);
    clica(*tela, "btnCargaVeiculos");
    // The writer's failure is told in its own dialog after the question, which makes two messages,
    // and must not reach the error handler as well.
    EXPECT_TRUE(erros.isEmpty());
    ASSERT_EQ(m_dialogs.messages().size(), 2);
    // Only the start is compared, since the rest is the text of the underlying error.
    EXPECT_TRUE(m_dialogs.messages().at(1).text.startsWith(QStringLiteral(
        "Não foi possível gerar o arquivo de remessa para veículos! \rOcorreu o seguinte erro: ")));
    EXPECT_FALSE(tela->pnlProgressBar->isVisible());

    // Dropping this table makes the customer query fail when it is next run. The failure has to
    // reach the handler exactly once and leave the list closed.
    host().exec(QStringLiteral("DROP TABLE ZORVA_FIN.TIPO_CADASTRO"));
    tela->B_Localizar->click();
    setErrorHandler({});
    EXPECT_EQ(erros.size(), 1);
    EXPECT_FALSE(tela->Q_CargaIinicialCliente->isOpen());
}

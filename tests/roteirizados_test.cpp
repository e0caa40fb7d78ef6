// The integration screen's return processing for the Visilog layout and its routed list, against the
// fake route service.
#include "gridproxymodel.h"
#include "gridview.h"
#include "importacaotest.h"
#include "roteirizadosdetalhes.h"
#include "rowcachemodel.h"
#include "servicorotas.h"
#include "sessionservices.h"
#include "telaintegracao.h"
#include "testhelpers.h"

#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QSqlQuery>
#include <QStyle>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// Compared as the whole second dialog text, so its capitals and exclamation mark are part of what
// the screen must say.
const QString semRotas = QStringLiteral("Não foi Encontrada rotas Ativas nesse Período!");

// The texts of the grid's shown cells that do not fit their column, as "text (caption)".
QStringList cortados(const GridView& grade) {
    // The cell's text keeps a margin at each side and leaves the column's last pixel to the grid line.
    const int margem =
        2 * (grade.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &grade) + 1) + 1;
    // Stays empty when everything fits, but also when the grid has no rows, which is why the
    // callers assert a row count before trusting an empty list.
    QStringList lista;
    for (const int coluna : grade.visibleColumns()) {
        // Rows and texts come from the proxy, so what is measured is the display text the grid
        // paints rather than the raw field value.
        for (int linha = 0; linha < grade.proxy().rowCount(); ++linha) {
            const QString texto = grade.proxy().index(linha, coluna).data().toString();
            // A text that fills the column exactly still fits. With a margin of 7 and a column 100
            // pixels wide, a text of 93 passes and one of 94 is listed.
            if (grade.fontMetrics().horizontalAdvance(texto) + margem > grade.columnWidth(coluna))
                lista << QStringLiteral("%1 (%2)").arg(
                    texto, grade.proxy().headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString());
        }
    }
    return lista;
}

} // namespace

// Company 1 routes with Visilog; the route service is a fake the test starts.
class Roteirizados : public ImportacaoTest {
protected:
    void SetUp() override {
        ImportacaoTest::SetUp();
        // A skip or fatal failure inside the base SetUp only returns from that function, so it has
        // to be tested here before the database is used.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Layout 2 selects Visilog. The user 'op' and password 'pw' come back in the credentials
        // the first test expects in the request.
        host().exec(
            QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 2, "
                           "USUARIO_WS_VISILOG = 'op', SENHA_WS_VISILOG = 'pw' WHERE CODIGO_EMPRESA = 1"));
        // Grants company 1 to the user the test is connected to the database as.
        host().exec(QStringLiteral("INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) "
                                   "VALUES ('%1', 1)")
                        .arg(UsuarioBanco()));
        // Started before its base URL is read into the environment, and before the screen exists
        // to call it.
        m_servico.start();
        qputenv("ZORVA_VISILOG_URL", QByteArray::fromStdString(m_servico.baseUrl()));
        // Account and location reach the request as AUT_CONTA, a number, and AUT_LOCAL, a text.
        qputenv("ZORVA_VISILOG_CONTA", "12");
        qputenv("ZORVA_VISILOG_LOCAL", "ABC");
        module().SetEmpresa(1);
        m_tela = std::make_unique<TF_IntegracaoPedidosRoteirizacao>();
        m_tela->FormCreate();
        m_tela->show();
        // Replaces the modal run with a record of the dialog's object name, so no test blocks
        // waiting for a user. Tests that need the dialog itself put in another function that shows
        // it without waiting.
        m_tela->showModal = [this](QDialog& janela) { m_mostradas << janela.objectName(); };
        // Keeps the path instead of starting a desktop program; the file tests then inspect what
        // lies at that path.
        m_tela->abreNoDesktop = [this](const QString& caminho) { m_abertos << caminho; };
        m_tela->pgPedidos->setCurrentWidget(m_tela->tabRoteirizados);
    }
    void TearDown() override {
        // The screen goes first: its hooks write to m_mostradas and m_abertos, which are declared
        // after it and would otherwise be destroyed before it. GoogleTest also calls TearDown
        // after SetUp returned early, when this pointer is still null, and reset accepts that.
        m_tela.reset();
        // The environment belongs to the whole process, so values left here would leak into the
        // tests that run next.
        for (const char* name : {"ZORVA_VISILOG_URL", "ZORVA_VISILOG_CONTA", "ZORVA_VISILOG_LOCAL"})
            qunsetenv(name);
        m_servico.stop();
        ImportacaoTest::TearDown();
    }
    // Presses "Processar Retorno" and answers Yes.
    void processa() {
        // With earlier messages dropped, texts() holds this run alone: the confirmation question
        // at index 0 and the outcome, if any, at index 1.
        dialogs().clearMessages();
        // The answer is queued before the click because the question is asked and answered inside
        // the handler.
        dialogs().answer(Dialogs::Answer::Yes);
        m_tela->B_ProcessarRetornoClick();
    }
    // Reads the ids from the screen's own dataset, in row order, so a check on them also proves
    // that the list was refreshed after the action.
    QList<qint64> retornos() const {
        QList<qint64> ids;
        for (int row = 0; row < m_tela->qryRetorno->rowCount(); ++row)
            ids << m_tela->qryRetorno->value(row, QStringLiteral("ID_RETORNO_ROTEIRIZADOR")).toLongLong();
        return ids;
    }

    ServicoRotasVisilog m_servico;
    std::unique_ptr<TF_IntegracaoPedidosRoteirizacao> m_tela;
    QStringList m_mostradas;
    QStringList m_abertos;
};
INSTANTIATE_FOR_BOTH_BACKENDS(Roteirizados);

TEST_P(Roteirizados, TheVisilogRoutesOfThePeriodAreImportedAndListed) {
    // The JSON list comes behind a "T1" prefix, which the import has to skip; other tests answer
    // with the bare list. One route carries both orders.
    m_servico.responde(
        {.resultado = QStringLiteral(
             R"(T1[{"ROT_PLACA":"ABC1234","ROT_CODROTA":1,"ROT_LISTPED":[)"
             R"({"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":9},{"PED_DOC":150,"PED_ROTA_SEQ":2,"PED_ROTA":9}]}])")});
    processa();
    ASSERT_EQ(m_servico.chamadas().size(), 1);
    EXPECT_EQ(m_servico.chamadas()[0].dataInicial, m_tela->edtDataInicial->text());
    // Compared as text, so the key order and the unquoted 12 count too.
    EXPECT_EQ(m_servico.chamadas()[0].seacAut,
              QStringLiteral(R"([{"AUT_CONTA":12,"AUT_LOCAL":"ABC","AUT_SENHA":"pw","AUT_USUARIO":"op"}])"));
    // Order 150 is cancelled: the dialog lists it, order 101 is imported all the same.
    EXPECT_EQ(m_mostradas, QStringList{QStringLiteral("F_ImportacaoVisilogRotas")});
    ASSERT_EQ(retornos().size(), 1);
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")),
              QStringList{QStringLiteral("101")});
    // A service return has no file to view.
    m_tela->qryRetorno->setCurrentRow(0);
    EXPECT_FALSE(m_tela->btnVisualizarArq->isEnabled());
}

TEST_P(Roteirizados, NoRoutesNoImportAndAFaultReachesTheErrorHandling) {
    // A snapshot of the tables, compared after each answer to show that nothing was written.
    const QString antes = tabelas();
    // Three shapes of an empty answer: the bare list, one behind a prefix, and one padded with
    // spaces.
    for (const char* vazia : {"[]", "T?[]", " [ ] "}) {
        m_servico.responde({.resultado = QString::fromLatin1(vazia)});
        processa();
        EXPECT_EQ(dialogs().texts(),
                  (QStringList{QStringLiteral("Deseja Confirmar o Processo de Retorno?"), semRotas}))
            << vazia;
        // m_mostradas is not cleared between rounds, so this covers the dialogs of the earlier
        // rounds as well.
        EXPECT_TRUE(m_mostradas.isEmpty());
        EXPECT_EQ(tabelas(), antes);
    }
    m_servico.responde({.falha = QStringLiteral("Conta bloqueada")});
    dialogs().answer(Dialogs::Answer::Yes);
    // The handler is called directly instead of through processa() because errorText has to wrap
    // the call to obtain the error's text.
    EXPECT_EQ(errorText([&] { m_tela->B_ProcessarRetornoClick(); }),
              QStringLiteral("O serviço de rotas recusou a consulta: Conta bloqueada"));
    EXPECT_EQ(tabelas(), antes);
    // Declined: nothing is asked of the service.
    const qsizetype chamadas = m_servico.chamadas().size();
    dialogs().answer(Dialogs::Answer::No);
    m_tela->B_ProcessarRetornoClick();
    EXPECT_EQ(m_servico.chamadas().size(), chamadas);
}

// Undo: done, refused with the reason in the list, and refused for the trip monitoring layout.
TEST_P(Roteirizados, UndoingARoutingTellsWhetherItWasUndone) {
    // Imports one route with a single order; only the order number varies, so each call gives a
    // return with one manifest.
    const auto importa = [&](int pedido) {
        m_servico.responde(
            {.resultado = QStringLiteral(R"([{"ROT_PLACA":"ABC1234","ROT_CODROTA":1,"ROT_LISTPED":[)"
                                         R"({"PED_DOC":%1,"PED_ROTA_SEQ":1,"PED_ROTA":9}]}])")
                              .arg(pedido)});
        processa();
    };
    importa(101);
    ASSERT_EQ(retornos().size(), 1);
    // Always undoes the first row, so the callers make sure that the list holds just the return
    // they mean.
    const auto desfaz = [&] {
        dialogs().clearMessages();
        dialogs().answer(Dialogs::Answer::Yes);
        m_tela->qryRetorno->setCurrentRow(0);
        m_tela->btnExcluirRota->click();
    };
    desfaz();
    // value(1) gives an empty text when no second message came, so the check fails instead of
    // reading past the list.
    EXPECT_EQ(dialogs().texts().value(1), QStringLiteral("Processo desfazer rota concluído."));
    EXPECT_EQ(dialogs().messages().value(1).title, m_tela->windowTitle());
    EXPECT_TRUE(retornos().isEmpty());
    // One row with an empty text: the order still exists but its manifest number is NULL again.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101")),
              QStringList{QString()});

    // A shipped manifest cannot be undone: the row stays with the reason, nothing else changes.
    importa(102);
    // Marks as shipped every manifest but 900, without needing the number the import gave the new
    // one.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET DATA_EXPEDICAO = '2026-12-01 10:00:00' "
                               "WHERE SEQUENCIAL_ROMANEIO <> 900"));
    // Taken after the shipping date is set, so the later comparison sees only what the refused
    // undo changed.
    const QString importado = tabelas();
    desfaz();
    EXPECT_EQ(dialogs().texts().value(1),
              QStringLiteral("A rota não pode ser desfeita, verifique o motivo no campo inconsistências."));
    ASSERT_EQ(retornos().size(), 1);
    EXPECT_TRUE(m_tela->qryRetorno->value(0, QStringLiteral("INCONSISTENCIAS"))
                    .toString()
                    .contains(QStringLiteral("já foi expedido")));
    // The reason is the one change the refusal may leave. Clearing it makes the tables equal to
    // the snapshot if nothing else was touched.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.RETORNO_ROTEIRIZADOR SET INCONSISTENCIAS = NULL"));
    EXPECT_EQ(tabelas(), importado);

    // Layout 4 is the trip monitoring one. It is changed in the database under an open screen, so
    // the company selection, tab and list are gone through again before the undo.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_EXPORTACAO_DADOS = 4"));
    m_tela->cmbEmpresaCloseUp();
    m_tela->pgPedidos->setCurrentWidget(m_tela->tabRoteirizados);
    m_tela->B_LocalizarClick();
    desfaz();
    EXPECT_EQ(dialogs().texts().value(1), QStringLiteral("Processo desfazer rota Ravex não permitido."));
    // The return refused before is still there; this refusal must not remove it either.
    EXPECT_EQ(retornos().size(), 1);
}

// The stored file is written where it can only be read, under its base name, never as something the
// desktop would run; what was written for the viewer goes when the screen closes.
TEST_P(Roteirizados, TheStoredFileIsWrittenSafelyOpenedAndRemovedOnClose) {
    // Row 70 has a name that climbs out of its folder, row 71 a Windows path with an upper-case
    // extension, row 72 no name. All are dated on the last day of the screen's period, so the
    // search finds them.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                       "DATA_IMPORTACAO, NOME_ARQUIVO, SITUACAO) VALUES (70, 1, %1, '../../evil.sh', 'F'), "
                       "(71, 1, %1, 'C:\\rotas\\retorno.TXT', 'F'), (72, 1, %1, NULL, 'F')")
            .arg(u'\'' + m_tela->edtDataFinal->date().toString(QStringLiteral("yyyy-MM-dd")) +
                 QStringLiteral(" 08:00:00'")));
    // The content goes in as a bound byte array, so its line ends are stored as they are. Row 72
    // is left without any.
    QSqlQuery grava(db());
    ASSERT_TRUE(grava.prepare(QStringLiteral(
        "UPDATE ZORVA_VEN.RETORNO_ROTEIRIZADOR SET ARQUIVO = ? WHERE ID_RETORNO_ROTEIRIZADOR <> 72")));
    grava.addBindValue(QByteArray("linha 1\r\nlinha 2\r\n"));
    ASSERT_TRUE(grava.exec());
    m_tela->B_LocalizarClick();
    ASSERT_EQ(retornos(), (QList<qint64>{70, 71, 72}));
    // The temporary folder may be reached through a symbolic link, so both sides of the comparison
    // use the canonical path.
    const QString pastaTemporaria = QFileInfo(QDir::tempPath()).canonicalFilePath();
    // "../../evil.sh" loses its folders and gains ".txt"; "C:\rotas\retorno.TXT" is cut at the
    // backslashes, even where those do not separate folders, and keeps its extension.
    const QStringList nomes = {QStringLiteral("evil.sh.txt"), QStringLiteral("retorno.TXT")};
    for (int row = 0; row < 2; ++row) {
        m_tela->qryRetorno->setCurrentRow(row);
        EXPECT_TRUE(m_tela->btnVisualizarArq->isEnabled());
        m_tela->btnVisualizarArq->click();
        // Stops here if nothing was opened, since last() must not be called on an empty list.
        ASSERT_EQ(m_abertos.size(), row + 1);
        const QFileInfo aberto(m_abertos.last());
        EXPECT_EQ(aberto.fileName(), nomes[row]);
        // The path of the file's folder is itself resolved to its parent: each file lies in a
        // folder of its own directly below the temporary one.
        EXPECT_EQ(QFileInfo(aberto.absolutePath()).canonicalPath(), pastaTemporaria);
        // Checks the folder rather than the file: neither the group nor others may list it.
        EXPECT_EQ(QFile::permissions(aberto.absolutePath()) & (QFile::ReadOther | QFile::ReadGroup),
                  QFile::Permissions());
        QFile arquivo(aberto.filePath());
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        EXPECT_EQ(arquivo.readAll(), QByteArray("linha 1\r\nlinha 2\r\n"));
    }
    // With a folder for each opening, two returns whose files share a name cannot overwrite each
    // other.
    EXPECT_NE(QFileInfo(m_abertos[0]).absolutePath(), QFileInfo(m_abertos[1]).absolutePath());
    m_tela->qryRetorno->setCurrentRow(2);
    EXPECT_FALSE(m_tela->btnVisualizarArq->isEnabled());

    m_tela->B_Sair->click();
    // Testing the folder covers the file too, and shows that no empty folder is left behind.
    for (const QString& aberto : std::as_const(m_abertos))
        EXPECT_FALSE(QFileInfo::exists(QFileInfo(aberto).absolutePath())) << aberto.toStdString();
}

TEST_P(Roteirizados, TheDetailsShowEachManifestOnceWithItsOrders) {
    // One answer with two routes: plate ABC1234 with orders 101 and 102, plate DEF5678 with order
    // 103. They make one return with two manifests.
    m_servico.responde(
        {.resultado = QStringLiteral(
             R"([{"ROT_PLACA":"ABC1234","ROT_CODROTA":1,"ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":9},)"
             R"({"PED_DOC":102,"PED_ROTA_SEQ":2,"PED_ROTA":9}]},{"ROT_PLACA":"DEF5678","ROT_CODROTA":2,)"
             R"("ROT_LISTPED":[{"PED_DOC":103,"PED_ROTA_SEQ":1,"PED_ROTA":8}]}])")});
    processa();
    ASSERT_EQ(retornos().size(), 1);
    m_tela->qryRetorno->setCurrentRow(0);
    // Shown without waiting, so the click returns and the test can read the open dialog.
    m_tela->showModal = [](QDialog& janela) { janela.show(); };
    m_tela->btnDetalhesRota->click();
    TF_RoteirizadosDetalhes& detalhes = *m_tela->F_RoteirizadosDetalhes;
    EXPECT_EQ(detalhes.windowTitle(), QStringLiteral("Pedidos Detalhes"));
    EXPECT_EQ(detalhes.lblRetorno->text(), QStringLiteral("Retorno: %1").arg(retornos().first()));
    ASSERT_EQ(detalhes.qryRomaneios->rowCount(), 2);
    // Gives each order as "number/loading order" from the dataset that follows the selected
    // manifest.
    const auto pedidos = [&] {
        QStringList lista;
        for (int row = 0; row < detalhes.qryPedidos->rowCount(); ++row)
            lista << detalhes.qryPedidos->value(row, QStringLiteral("SEQUENCIAL_PEDIDO")).toString() + u'/' +
                         detalhes.qryPedidos->value(row, QStringLiteral("ORDEM_CARREGAMENTO")).toString();
        return lista;
    };
    detalhes.qryRomaneios->setCurrentRow(0);
    // Loading runs against the delivery sequence: order 101 is delivered first and so loaded
    // second, while 102, delivered last, is loaded first.
    EXPECT_EQ(pedidos(), (QStringList{QStringLiteral("101/2"), QStringLiteral("102/1")}));
    detalhes.qryRomaneios->setCurrentRow(1);
    EXPECT_EQ(pedidos(), QStringList{QStringLiteral("103/1")});
    // The plate arrives as DEF5678 and is held with a space after the letters.
    EXPECT_EQ(detalhes.qryRomaneios->value(1, QStringLiteral("NUMERO_PLACA")).toString(),
              QStringLiteral("DEF 5678"));
    detalhes.hide();
}

// Dates keep their time in view and every other cell its whole text; a manifest's departure time is its own
// when the host set one, else the time of its departure date, which the import wrote.
TEST_P(Roteirizados, TheDetailsShowEveryCellWholeAndTheDepartureTime) {
    m_servico.responde(
        {.resultado = QStringLiteral(
             R"([{"ROT_PLACA":"ABC1234","ROT_CODROTA":1,"ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":9}]},)"
             R"({"ROT_PLACA":"DEF5678","ROT_CODROTA":2,"ROT_LISTPED":[{"PED_DOC":103,"PED_ROTA_SEQ":1,"PED_ROTA":8}]}])")});
    processa();
    ASSERT_EQ(retornos().size(), 1);
    // Both manifests get the same departure date and time; only the one of order 103 then gets its
    // own HORA_SAIDA, so the two rows take different paths to the time shown.
    host().exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET DATA_SAIDA = '2026-12-17 14:10:00' "
                               "WHERE SEQUENCIAL_ROMANEIO <> 900"));
    host().exec(
        QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET HORA_SAIDA = '07:30' WHERE SEQUENCIAL_ROMANEIO = "
                       "(SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 103)"));
    // A date with a time, a value in the millions and, below, a long customer name give the
    // columns wide texts to hold. They are set before the dialog opens and reads them.
    host().exec(
        QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET DATA_EMISSAO = '2026-12-01 10:15:00', VALOR = 1234567.89 "
                       "WHERE SEQUENCIAL_PEDIDO = 101"));
    host().exec(QStringLiteral("INSERT INTO ZORVA_FIN.CLIENTE (CODIGO_CLIENTE, RAZAO_SOCIAL) VALUES "
                               "(1, 'DISTRIBUIDORA DE ALIMENTOS E BEBIDAS SAO JOAO DA BOA VISTA LTDA')"));
    m_tela->qryRetorno->setCurrentRow(0);
    m_tela->showModal = [](QDialog& janela) { janela.show(); };
    m_tela->btnDetalhesRota->click();
    TF_RoteirizadosDetalhes& detalhes = *m_tela->F_RoteirizadosDetalhes;
    ASSERT_EQ(detalhes.qryRomaneios->rowCount(), 2);
    // Looks the column up by field name and reads it through the proxy, so the result is the
    // formatted text on screen.
    const auto mostrado = [&](int linha, const char* coluna) {
        return detalhes.cxGridRomaneios->proxy()
            .index(linha, detalhes.qryRomaneios->columnIndex(QString::fromLatin1(coluna)))
            .data()
            .toString();
    };
    EXPECT_EQ(mostrado(0, "DATA_SAIDA"), QStringLiteral("17/12/2026 14:10:00"));
    // No time of its own, so 14:10 is taken from the departure date; the next row keeps its 07:30
    // despite the same date.
    EXPECT_EQ(mostrado(0, "HORA_SAIDA"), QStringLiteral("14:10"));
    EXPECT_EQ(mostrado(1, "HORA_SAIDA"), QStringLiteral("07:30"));
    EXPECT_EQ(cortados(*detalhes.cxGridRomaneios), QStringList());
    detalhes.qryRomaneios->setCurrentRow(0);
    ASSERT_EQ(detalhes.qryPedidos->rowCount(), 1);
    EXPECT_EQ(cortados(*detalhes.cxGridPedidos), QStringList());
    detalhes.hide();
}

// The routed list holds the return's situation, company and file in hidden columns, which the operator shows
// from the grid's column menu; the choice holds when the list is read again.
TEST_P(Roteirizados, TheHiddenColumnsOfTheRoutedListShowFromTheColumnMenu) {
    GridView& grade = *m_tela->cxGridRotaDBTableView1;
    m_tela->B_LocalizarClick();
    // Captions of the visible columns in their order. They come from the header, so an empty list
    // of returns does not matter.
    const auto titulos = [&] {
        QStringList lista;
        for (const int coluna : grade.visibleColumns())
            lista << grade.proxy().headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
        return lista;
    };
    EXPECT_EQ(titulos(), (QStringList{QStringLiteral("Código"), QStringLiteral("Data Importação"),
                                      QStringLiteral("Inconsistências")}));
    grade.btnColunas->click();
    auto* menu = grade.findChild<QMenu*>(QStringLiteral("menuColunas"));
    ASSERT_NE(menu, nullptr);
    QStringList entradas;
    for (QAction* acao : menu->actions())
        entradas << acao->text() + (acao->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
    // Two entries are both called "Situação", so a caption does not identify a column here.
    ASSERT_EQ(entradas, (QStringList{QStringLiteral("Código [x]"), QStringLiteral("Data Importação [x]"),
                                     QStringLiteral("Inconsistências [x]"), QStringLiteral("Situação [ ]"),
                                     QStringLiteral("Empresa [ ]"), QStringLiteral("Situação [ ]"),
                                     QStringLiteral("Arquivo [ ]")}));
    // Triggered by position because of the repeated caption; these are the four entries that start
    // unchecked.
    for (const int entrada : {3, 4, 5, 6})
        menu->actions().at(entrada)->trigger();
    menu->close();
    m_tela->B_LocalizarClick();
    QStringList campos;
    // Field names tell the two situation columns apart. They are raised to upper case because
    // PostgreSQL folds unquoted names to lower case.
    for (const int coluna : grade.visibleColumns())
        campos << m_tela->qryRetorno->columnNames().at(coluna).toUpper();
    EXPECT_EQ(campos, (QStringList{QStringLiteral("ID_RETORNO_ROTEIRIZADOR"),
                                   QStringLiteral("DATA_IMPORTACAO"), QStringLiteral("INCONSISTENCIAS"),
                                   QStringLiteral("SITUACAODESC"), QStringLiteral("CODIGO_EMPRESA"),
                                   QStringLiteral("SITUACAO"), QStringLiteral("ARQUIVO")}));
}

// An undo that fails half way leaves everything as it was and says why.
TEST_P(Roteirizados, AFailedUndoChangesNothingAndGivesItsReason) {
    m_servico.responde(
        {.resultado = QStringLiteral(R"([{"ROT_PLACA":"ABC1234","ROT_CODROTA":1,"ROT_LISTPED":[)"
                                     R"({"PED_DOC":101,"PED_ROTA_SEQ":1,"PED_ROTA":9}]}])")});
    processa();
    ASSERT_EQ(retornos().size(), 1);
    // Each database gets a trigger that makes any delete of a manifest fail. SQLite can raise the
    // error in the trigger body, while PostgreSQL needs a function for it.
    if (GetParam() == TestBackend::SQLite) {
        host().exec(QStringLiteral("CREATE TRIGGER ZORVA_VEN.TRAVA_ROMANEIO BEFORE DELETE ON ROMANEIO "
                                   "BEGIN SELECT RAISE(ABORT, 'romaneio travado'); END"));
    } else {
        host().exec(
            QStringLiteral("CREATE FUNCTION ZORVA_VEN.TRAVA_ROMANEIO() RETURNS trigger LANGUAGE plpgsql "
                           "AS $$ BEGIN RAISE EXCEPTION 'romaneio travado'; END $$"));
        host().exec(QStringLiteral("CREATE TRIGGER TRAVA_ROMANEIO BEFORE DELETE ON ZORVA_VEN.ROMANEIO "
                                   "FOR EACH ROW EXECUTE FUNCTION ZORVA_VEN.TRAVA_ROMANEIO()"));
    }
    // Taken with the trigger in place and before the undo, so any write the undo made ahead of the
    // failing delete would show as a difference.
    const QString antes = tabelas();
    dialogs().clearMessages();
    dialogs().answer(Dialogs::Answer::Yes);
    m_tela->qryRetorno->setCurrentRow(0);
    m_tela->btnExcluirRota->click();
    // The colon sets this message apart from the refusal of a shipped manifest, which points to
    // the inconsistencies column instead of giving the reason itself.
    EXPECT_TRUE(dialogs().texts().value(1).startsWith(QStringLiteral("A rota não pode ser desfeita: ")))
        << dialogs().texts().join(u'\n').toStdString();
    // The database's own error text has to reach the operator.
    EXPECT_TRUE(dialogs().texts().value(1).contains(QStringLiteral("romaneio travado")));
    EXPECT_EQ(retornos().size(), 1);
    EXPECT_EQ(tabelas(), antes);
}

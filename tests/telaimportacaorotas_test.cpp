/*
 * Checks the dialogs that show the orders refused by a PathFind or Roadnet route import. Each test
 * writes a return file, passes it to processaRetorno, which returns 0 for these files, and then
 * reads the title and the list of inconsistencies. The PathFind test also exports that list and
 * reads the workbook back.
 */
#include "gridproxymodel.h"
#include "gridview.h"
#include "importacaotest.h"
#include "telaimportacaopathfind.h"
#include "telaimportacaoroadnet.h"
#include "workbookreader.h"

#include <QDir>
#include <QFileInfo>
#include <QToolButton>

#include <gtest/gtest.h>

// The importer screens: what the integration screen shows when an import ends with inconsistencies.
class TelaImportacao : public ImportacaoTest {};

TEST_P(TelaImportacao, ThePathFindDialogListsAndExportsTheRefusedOrders) {
    TF_ImportacaoPathFindRotas tela(parametros(), progresso(), nullptr);
    EXPECT_EQ(
        tela.processaRetorno(
            arquivo(arquivoTexto({
                cabecalhoPathFind(QStringLiteral("ABC-1234"), 1, QStringLiteral("5"), QStringLiteral("0")),
                paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("150")),
            })),
            1),
        0);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Importação Pathfind Inconsistências"));
    QStringList titulos;
    // Only the visible columns are collected, in the order of the grid, so a column that becomes
    // visible by mistake fails the comparison.
    for (const int coluna : tela.cxGridPendentes->visibleColumns())
        titulos
            << tela.cxGridPendentes->proxy().headerData(coluna, Qt::Horizontal, Qt::DisplayRole).toString();
    EXPECT_EQ(titulos,
              (QStringList{QStringLiteral("Pedido"), QStringLiteral("Placa"), QStringLiteral("Mensagem")}));
    EXPECT_EQ(tela.btnExportarExcel->toolTip(), QStringLiteral("Exportar"));

    // The empty file is made only to learn the folder where the fixture puts its files; the
    // workbook goes beside it.
    const QString planilha =
        QDir(QFileInfo(arquivo({})).path()).filePath(QStringLiteral("inconsistencias.xlsx"));
    // The file choice is queued before the click, because the export asks for the name while the
    // click is running.
    dialogs().chooseFile(planilha);
    tela.btnExportarExcel->click();
    const ReadWorkbook lida = readWorkbook(planilha);
    ASSERT_TRUE(lida.ok) << lida.error.toStdString();
    // One heading row and one refused order. The order number comes back as the number 150, not as
    // text.
    ASSERT_EQ(lida.rows.size(), 2);
    EXPECT_EQ(lida.cell(0, 2).value.toString(), QStringLiteral("Mensagem"));
    EXPECT_EQ(lida.cell(1, 0).value.toDouble(), 150.0);
    EXPECT_EQ(lida.cell(1, 1).value.toString(), QStringLiteral("ABC-1234"));
    EXPECT_EQ(lida.cell(1, 2).value.toString(), QStringLiteral("O pedido está cancelado ou reprovado."));
}

TEST_P(TelaImportacao, TheRoadnetDialogListsTheRefusedOrders) {
    TF_ImportacaoRoadnetRotas tela(parametros(), progresso(), nullptr);
    // Set before processaRetorno runs, so that the value is there for the whole import.
    tela.idTipoDespesaPedagio = 40;
    EXPECT_EQ(tela.processaRetorno(arquivo(arquivoTexto({QStringLiteral("ABC-1234;10;1;2026-12-01;101;1"),
                                                         QStringLiteral("OUT 0001;10;2;2026-12-01;150;1")})),
                                   1),
              0);
    EXPECT_EQ(tela.windowTitle(), QStringLiteral("Importação Roadnet Inconsistências"));
    // Two orders are in the file, 101 and 150, but only one is listed, with the reason that order
    // 150 also gets in the PathFind test.
    ASSERT_EQ(tela.qryInconsistencias->rowCount(), 1);
    EXPECT_EQ(tela.qryInconsistencias->value(0, QStringLiteral("DESCRICAO_INCONSISTENCIA")).toString(),
              QStringLiteral("O pedido está cancelado ou reprovado."));
}

INSTANTIATE_FOR_BOTH_BACKENDS(TelaImportacao);

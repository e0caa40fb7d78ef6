/*
 * Exports a grid of orders with ExportaGridExcel and reads the resulting workbook back to compare
 * cells, formats and widths. The fixture chains the database, a RowCacheModel and a GridView, so
 * what is exported depends on the grid's filter, sorting and columns. The dialogs are scripted: a
 * test queues a file name with chooseFile, and an answer where a file exists, before it calls the
 * export; with nothing queued the file dialog counts as cancelled. The remaining tests check that
 * a refused or failed export leaves the folder as it was.
 */
#include "errors.h"
#include "exportagridexcel.h"
#include "gridproxymodel.h"
#include "gridtestorders.h"
#include "gridview.h"
#include "librarydatabase.h"
#include "scripteddialogs.h"
#include "testhelpers.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Midnight on purpose: a value without a time of day is written as dd/mm/yyyy, one with a time as
// dd/mm/yyyy hh:mm:ss.
const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));
const QString unsupported = QStringLiteral("Extensão de arquivo não suportada!");
const QString finished = QStringLiteral("Exportação do grid concluída.");
const QString replace = QStringLiteral("Arquivo já existe. Deseja substituí-lo?");

// Returns void because the ASSERT macros of gtest need it.
void writeFile(const QString& path, const QByteArray& content) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

} // namespace

class Export : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A fatal failure in the base SetUp does not stop this function, so it is checked along
        // with the skip.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The rows cover the edge cases: 1002 has a time of day and no value, 1003 has no note,
        // and 1004 is dated in April so that a filter on March drops it.
        insertOrders(module().Database1,
                     {{1001, 1, QStringLiteral("P"), 1234.5, day, QStringLiteral("Entrega às 8h — São João")},
                      {1002, 1, QStringLiteral("C"), QVariant(), day.addDays(1).addSecs(9 * 3600 + 15 * 60),
                       QStringLiteral("Ação cancelada")},
                      {1003, 1, QStringLiteral("P"), 0.25, day.addDays(2), QVariant()},
                      {1004, 1, QStringLiteral("P"), 7, QDateTime(QDate(2024, 4, 10), QTime(0, 0)),
                       QStringLiteral("Fora do filtro")}});
        m_rows = std::make_unique<RowCacheModel>(module().Database1);
        m_rows->setSql(ordersSql());
        m_rows->setParam(QStringLiteral("CODIGO_EMPRESA"), 1);
        m_rows->open();
        m_grid = std::make_unique<GridView>();
        m_grid->setRows(m_rows.get());
        // SELECIONADO has no caption and SITUACAO is hidden. The first still gets a column in the
        // workbook, with an empty heading; the second gets none.
        m_grid->setColumns(
            {{.field = QStringLiteral("SELECIONADO")},
             {.field = QStringLiteral("SEQUENCIAL_PEDIDO"), .caption = QStringLiteral("Pedido"), .width = 60},
             {.field = QStringLiteral("DATA_EMISSAO"), .caption = QStringLiteral("Emissão")},
             {.field = QStringLiteral("VALOR"),
              .caption = QStringLiteral("Peso"),
              .displayFormat = QStringLiteral("##,##0.00"),
              .width = 240},
             {.field = QStringLiteral("OBSERVACAO"), .caption = QStringLiteral("Observação")},
             {.field = QStringLiteral("SITUACAO"), .caption = QStringLiteral("Situação"), .visible = false}});
    }
    // The grid holds a plain pointer to the rows, so it goes first; the rows go before the
    // database they were read from.
    void TearDown() override {
        m_grid.reset();
        m_rows.reset();
        LibraryDatabaseTest::TearDown();
    }

    QString file(const QString& name) const { return m_folder.filePath(name); }
    // Hidden files are included, so a temporary file left behind would show up as well.
    QStringList folderFiles() const { return QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden); }

    ScriptedDialogs m_dialogs;
    QTemporaryDir m_folder;
    std::unique_ptr<RowCacheModel> m_rows;
    std::unique_ptr<GridView> m_grid;
};
INSTANTIATE_FOR_BOTH_BACKENDS(Export);

// The same grid is written as .xlsx and as .xls, and both have to read back with equal cells.
TEST_P(Export, EveryRowTheGridShowsInItsOrderWithCaptionsAndNativeTypes) {
    // The filter works on a piece of the date text: /03/2024 keeps three orders and drops 1004.
    m_grid->setColumnFilter(QStringLiteral("DATA_EMISSAO"), QStringLiteral("/03/2024"));
    // In descending order 1234.5 comes first, then 0.25, and the order without a value last, so
    // the rows read 1001, 1003, 1002.
    m_grid->sortByColumn(m_rows->columnIndex(QStringLiteral("VALOR")), Qt::DescendingOrder);
    // Row 2 counts from zero in the cache and is order 1003, which comes out with 1 in its first
    // cell even though the sorting moved it.
    m_rows->changeMarks({2}, RowCacheModel::MarkChange::Mark);
    // Having a current cell must not narrow the export to that row.
    m_grid->setCurrentIndex(m_grid->proxy().index(0, 1));

    // A null value leaves a cell without type or format, not an empty string.
    const ExpectedCell none{"", QVariant(), ""};
    const QList<QList<ExpectedCell>> expected = {
        {none,
         {"s", QStringLiteral("Pedido"), "General"},
         {"s", QStringLiteral("Emissão"), "General"},
         {"s", QStringLiteral("Peso"), "General"},
         {"s", QStringLiteral("Observação"), "General"}},
        {{"n", 0.0, "General"},
         {"n", 1001.0, "General"},
         {"d", day, "dd/mm/yyyy"},
         {"n", 1234.5, "##,##0.00"},
         {"s", QStringLiteral("Entrega às 8h — São João"), "General"}},
        {{"n", 1.0, "General"},
         {"n", 1003.0, "General"},
         {"d", day.addDays(2), "dd/mm/yyyy"},
         {"n", 0.25, "##,##0.00"},
         none},
        {{"n", 0.0, "General"},
         {"n", 1002.0, "General"},
         {"d", day.addDays(1).addSecs(9 * 3600 + 15 * 60), "dd/mm/yyyy hh:mm:ss"},
         none,
         {"s", QStringLiteral("Ação cancelada"), "General"}},
    };

    // The accented name also tests the sheet name, which is the file name without its extension.
    for (const QString& name : {QStringLiteral("conferência.xlsx"), QStringLiteral("conferência.xls")}) {
        m_dialogs.chooseFile(file(name));
        ExportaGridExcel(*m_grid);

        const ReadWorkbook read = readWorkbook(file(name));
        ASSERT_TRUE(read.ok) << read.error.toStdString();
        EXPECT_EQ(read.sheets, QStringList{QStringLiteral("conferência")});
        ASSERT_EQ(read.rows.size(), expected.size()) << name.toStdString();
        for (qsizetype row = 0; row < expected.size(); ++row) {
            for (qsizetype column = 0; column < expected[row].size(); ++column)
                EXPECT_TRUE(cellIs(read.cell(int(row), int(column)), expected[row][column]))
                    << name.toStdString() << " cell " << row << "," << column;
        }
        // Grid widths become spreadsheet characters: a digit is 7 pixels, plus 5 of padding.
        EXPECT_NEAR(read.widths.value(3), (240 - 5) / 7.0, 1.0) << name.toStdString();
        // 60 pixels give 55 / 7, about 7.9 characters, and 240 give 235 / 7, about 33.6. One
        // character of difference is allowed.
        EXPECT_NEAR(read.widths.value(1), (60 - 5) / 7.0, 1.0) << name.toStdString();
    }

    ASSERT_EQ(m_dialogs.fileRequests().size(), 2);
    const Dialogs::FileRequest& request = m_dialogs.fileRequests().first();
    EXPECT_EQ(request.title, QStringLiteral("Exportar dados do grid"));
    EXPECT_EQ(request.filter, QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"));
    EXPECT_EQ(request.defaultExtension, QStringLiteral("Null"));
    EXPECT_EQ(m_dialogs.texts(), (QStringList{finished, finished}));
    EXPECT_EQ(m_dialogs.messages().first().icon, Dialogs::Icon::Information);
}

TEST_P(Export, TheExtensionChoosesTheFormatInAnyCase) {
    const struct {
        const char* name;
        // The first bytes tell the two formats apart whatever the file is called. An .xlsx is a
        // ZIP package and begins with PK.
        QByteArray signature;
    } cases[] = {
        {"a.xls", QByteArray("\xD0\xCF\x11\xE0", 4)},
        {"b.XLS", QByteArray("\xD0\xCF\x11\xE0", 4)},
        {"c.xlsx", QByteArray("PK")},
        {"d.XLSX", QByteArray("PK")},
        {"e.XlsX", QByteArray("PK")},
    };
    for (const auto& item : cases) {
        m_dialogs.chooseFile(file(QString::fromLatin1(item.name)));
        ExportaGridExcel(*m_grid);
        EXPECT_TRUE(contentOf(file(QString::fromLatin1(item.name))).startsWith(item.signature)) << item.name;
    }
    // One closing message per export and no question about replacing, since the names are
    // distinct.
    EXPECT_EQ(m_dialogs.texts().size(), qsizetype(std::size(cases)));
}

// A name typed without an extension takes the one of the filter the operator chose.
TEST_P(Export, ANameWithoutExtensionTakesTheChosenFiltersOne) {
    // filter counts from zero in the order of the dialog's filter list: 0 is XLSX and 1 is XLS.
    // The name is queued without its extension, so planilha with filter 0 has to arrive as
    // planilha.xlsx.
    const struct {
        int filter;
        const char* written;
        QByteArray signature;
    } cases[] = {
        {0, "planilha.xlsx", QByteArray("PK")},
        {1, "antiga.xls", QByteArray("\xD0\xCF\x11\xE0", 4)},
    };
    for (const auto& item : cases) {
        const QString written = QString::fromLatin1(item.written);
        m_dialogs.chooseFile(file(QFileInfo(written).completeBaseName()), item.filter);
        ExportaGridExcel(*m_grid);
        EXPECT_TRUE(contentOf(file(written)).startsWith(item.signature)) << item.written;
    }
    EXPECT_EQ(folderFiles(), (QStringList{QStringLiteral("antiga.xls"), QStringLiteral("planilha.xlsx")}));
}

// Only the last extension counts, so i.xls.bak and j.xlsx.txt are refused. The name g, queued
// without a filter, is refused too.
TEST_P(Export, AnyOtherExtensionFailsWithTheExactTextAndWritesNothing) {
    for (const char* name : {"f.csv", "g", "h.xlsm", "i.xls.bak", "j.xlsx.txt"}) {
        m_dialogs.chooseFile(file(QString::fromLatin1(name)));
        EXPECT_EQ(errorText([&] { ExportaGridExcel(*m_grid); }), unsupported) << name;
    }
    // The refusal comes before anything is written or asked.
    EXPECT_EQ(folderFiles(), QStringList());
    EXPECT_EQ(m_dialogs.texts(), QStringList());
}

TEST_P(Export, AnExistingFileIsKeptWhenTheOperatorAnswersNo) {
    const QString path = file(QStringLiteral("existente.xlsx"));
    // The old content is plain text and no workbook, so reading five rows later proves that the
    // file was replaced.
    writeFile(path, "conteúdo anterior");

    m_dialogs.chooseFile(path);
    m_dialogs.answer(Dialogs::Answer::No);
    ExportaGridExcel(*m_grid);
    EXPECT_EQ(contentOf(path), QByteArray("conteúdo anterior"));
    ASSERT_EQ(m_dialogs.messages().size(), 1);
    EXPECT_EQ(m_dialogs.messages().first().text, replace);
    EXPECT_EQ(m_dialogs.messages().first().buttons, Dialogs::Buttons::YesNo);

    m_dialogs.chooseFile(path);
    m_dialogs.answer(Dialogs::Answer::Yes);
    ExportaGridExcel(*m_grid);
    // The caption row plus the four orders; no filter is set in this test.
    EXPECT_EQ(readWorkbook(path).rows.size(), 5);
    // The texts add up over both exports: the question answered with No, then the question and the
    // closing message of the second one.
    EXPECT_EQ(m_dialogs.texts(), (QStringList{replace, replace, finished}));
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("existente.xlsx")});
}

TEST_P(Export, CancellingTheDialogStopsSilently) {
    // No file was queued, so the dialog is opened once and returns without a name.
    ExportaGridExcel(*m_grid);
    EXPECT_EQ(m_dialogs.fileRequests().size(), 1);
    EXPECT_EQ(m_dialogs.texts(), QStringList());
    EXPECT_EQ(folderFiles(), QStringList());
}

TEST_P(Export, AFailedExportKeepsTheExistingFileWhole) {
    // 257 columns do not fit an .xls sheet.
    QStringList columns;
    // arg replaces both %1 with the same number, which gives 1 AS C1 up to 257 AS C257, one more
    // than the limit of 256.
    for (int column = 1; column <= 257; ++column)
        columns.append(QStringLiteral("%1 AS C%1").arg(column));
    // The configured columns name fields that the new query does not have, so they are dropped
    // first.
    m_grid->setColumns({});
    m_rows->setSql(QStringLiteral("SELECT ") + columns.join(QStringLiteral(", ")));
    m_rows->open();

    const QString path = file(QStringLiteral("largo.xls"));
    writeFile(path, "planilha anterior");
    m_dialogs.chooseFile(path);
    // The operator has agreed to the replacement, so only the failure itself can keep the old
    // file.
    m_dialogs.answer(Dialogs::Answer::Yes);
    EXPECT_EQ(
        errorText([&] { ExportaGridExcel(*m_grid); }),
        QStringLiteral("A planilha comporta no máximo 65536 linhas e 256 colunas (linha 1, coluna 257)."));
    EXPECT_EQ(contentOf(path), QByteArray("planilha anterior"));
    // No partly written workbook stays beside the old file, and the check below shows that no
    // closing message appeared.
    EXPECT_EQ(folderFiles(), QStringList{QStringLiteral("largo.xls")});
    EXPECT_EQ(m_dialogs.texts(), QStringList{replace});
}

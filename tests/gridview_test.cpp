#include "errors.h"
#include "griddisplay.h"
#include "gridprint.h"
#include "gridproxymodel.h"
#include "gridstyle.h"
#include "gridtestorders.h"
#include "gridview.h"
#include "librarydatabase.h"
#include "librarysettings.h"
#include "testhelpers.h"

#include <QCoreApplication>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QToolButton>

namespace {

const QDateTime day(QDate(2024, 3, 5), QTime(0, 0));

} // namespace

TEST(GridDisplay, NumbersInTheDisplayFormatsWithTheLibrarysSeparators) {
    const struct {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {1234.5, "##,##0.00", "1.234,50"},
        {1234567.891, "##,##0.00", "1.234.567,89"},
        {0.5, "##,##0.00", "0,50"},
        {0, "##,##0.00", "0,00"},
        {-1234.5, "##,##0.00", "-1.234,50"},
        {-0.001, "##,##0.00", "0,00"},
        {2.675, "##,##0.00", "2,68"}, // halves away from zero on the decimal value
        {999.995, "##,##0.00", "1.000,00"},
        {12.5, "##,##0", "13"},
        {1234567, "##,##0", "1.234.567"},
        {999, "##,##0", "999"},
        {0.4, "##,##0", "0"},
        {1e15, "##,##0", "1.000.000.000.000.000"},
        {3.1, "0.###", "3,1"},
        {1234.5, "0.00", "1234,50"},
        {0.25, "#.00", ",25"},
    };
    for (const auto& item : cases)
        EXPECT_EQ(formatDisplayNumber(item.value, QString::fromLatin1(item.format)),
                  QString::fromUtf8(item.shown))
            << item.value << " in " << item.format;

    const QChar usual = librarySettings().decimalSeparator;
    librarySettings().decimalSeparator = u'.';
    EXPECT_EQ(formatDisplayNumber(1234.5, QStringLiteral("##,##0.00")), QStringLiteral("1.234.50"));
    librarySettings().decimalSeparator = usual;
}

TEST(GridDisplay, DatesTextsAndNulls) {
    EXPECT_EQ(gridDisplayText(day, {}), QStringLiteral("05/03/2024"));
    EXPECT_EQ(gridDisplayText(day.addSecs(14 * 3600 + 5), {}), QStringLiteral("05/03/2024 14:00:05"));
    EXPECT_EQ(gridDisplayText(QVariant(), QStringLiteral("##,##0.00")), QString());
    EXPECT_EQ(gridDisplayText(qint64(1001), {}), QStringLiteral("1001"));
    EXPECT_EQ(gridDisplayText(0.25, {}), QStringLiteral("0,25"));
    EXPECT_EQ(gridDisplayText(QStringLiteral("São João"), {}), QStringLiteral("São João"));
}

class Grid : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        insertOrders(module().Database1,
                     {{1001, 1, QStringLiteral("P"), 1234.5, day, QStringLiteral("Rota Norte")},
                      {1002, 1, QStringLiteral("C"), 10, day.addDays(1), QStringLiteral("rota sul")},
                      {1003, 1, QStringLiteral("P"), 0.25, day.addDays(2), QStringLiteral("NORTE - centro")},
                      {1004, 1, QStringLiteral("R"), 99.99, day.addDays(3), QStringLiteral("Oeste")},
                      {1005, 1, QStringLiteral("P"), QVariant(), day.addDays(4), QVariant()},
                      {1006, 1, QStringLiteral("P"), 5000, day.addDays(5), QStringLiteral("norte")}});
        m_rows = std::make_unique<RowCacheModel>(module().Database1);
        m_rows->setSql(ordersSql());
        m_rows->setParam(QStringLiteral("CODIGO_EMPRESA"), 1);
        m_rows->open();
        m_grid = std::make_unique<GridView>();
        m_grid->setRows(m_rows.get());
        m_grid->setColumns(columns());
    }
    void TearDown() override {
        m_grid.reset();
        m_rows.reset();
        LibraryDatabaseTest::TearDown();
    }

    static QList<GridColumn> columns(bool editableNote = false) {
        return {
            {.field = QStringLiteral("SELECIONADO"), .caption = QString()},
            {.field = QStringLiteral("SEQUENCIAL_PEDIDO"), .caption = QStringLiteral("Pedido")},
            {.field = QStringLiteral("DATA_EMISSAO"), .caption = QStringLiteral("Emissão")},
            {.field = QStringLiteral("VALOR"),
             .caption = QStringLiteral("Peso"),
             .displayFormat = QStringLiteral("##,##0.00")},
            {.field = QStringLiteral("OBSERVACAO"),
             .caption = QStringLiteral("Observação"),
             .editable = editableNote,
             .memo = true,
             .width = 300},
            {.field = QStringLiteral("SITUACAO"), .caption = QStringLiteral("Situação"), .visible = false}};
    }

    QList<qint64> shownOrders() const {
        QList<qint64> orders;
        for (const RowValues& row : m_grid->visibleRows())
            orders.append(row.value(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
        return orders;
    }
    QList<int> marksByOrder() const {
        QList<int> result;
        for (int row = 0; row < m_rows->rowCount(); ++row)
            result.append(m_rows->isMarked(row) ? 1 : 0);
        return result;
    }
    int column(const char* field) const { return m_rows->columnIndex(QString::fromLatin1(field)); }
    QModelIndex shown(int row, const char* field) const { return m_grid->proxy().index(row, column(field)); }

    std::unique_ptr<RowCacheModel> m_rows;
    std::unique_ptr<GridView> m_grid;
};
INSTANTIATE_FOR_BOTH_BACKENDS(Grid);

TEST_P(Grid, SelectionHelpersTouchOnlyTheRowsTheFilterShows) {
    using Change = RowCacheModel::MarkChange;
    // Orders 1001..1006; the filter shows 1001, 1003 and 1006. 1002 (hidden) and 1003 start marked.
    const struct {
        Change change;
        QList<int> after;
    } cases[] = {
        {Change::Mark, {1, 1, 1, 0, 0, 1}},
        {Change::Unmark, {0, 1, 0, 0, 0, 0}},
        {Change::Invert, {1, 1, 0, 0, 0, 1}},
    };
    for (const auto& item : cases) {
        m_rows->open();
        m_rows->changeMarks({1, 2}, Change::Mark);
        m_grid->setColumnFilter(QStringLiteral("OBSERVACAO"), QStringLiteral("norte"));
        // Sorting by the mark itself must not make the walk skip or repeat rows.
        m_grid->sortByColumn(column("SELECIONADO"), Qt::DescendingOrder);
        m_grid->markVisibleRows(item.change);
        EXPECT_EQ(marksByOrder(), item.after) << int(item.change);
    }
}

TEST_P(Grid, VisibleRowsFollowTheFilterAndTheSortingAndKeepHiddenColumnsReadable) {
    EXPECT_EQ(shownOrders(), (QList<qint64>{1001, 1002, 1003, 1004, 1005, 1006}))
        << "query order until sorted";
    m_grid->setColumnFilter(QStringLiteral("observacao"), QStringLiteral("NORTE"));
    m_grid->sortByColumn(column("VALOR"), Qt::DescendingOrder);
    EXPECT_EQ(shownOrders(), (QList<qint64>{1006, 1001, 1003}));
    const QList<RowValues> rows = m_grid->visibleRows();
    EXPECT_EQ(rows[1].value(QStringLiteral("SITUACAO")), QStringLiteral("P"));
    EXPECT_EQ(rows[2].value(QStringLiteral("DATA_EMISSAO")), day.addDays(2));

    m_grid->sortByColumn(column("DATA_EMISSAO"), Qt::DescendingOrder);
    EXPECT_EQ(shownOrders(), (QList<qint64>{1006, 1003, 1001})) << "dates sort as dates";
    m_grid->setColumnFilter(QStringLiteral("OBSERVACAO"), QString());
    m_grid->sortByColumn(column("VALOR"), Qt::AscendingOrder);
    EXPECT_EQ(shownOrders(), (QList<qint64>{1005, 1003, 1002, 1004, 1001, 1006}))
        << "numbers sort as numbers";
}

TEST_P(Grid, TheFilterMatchesTheShownTextOfEveryFilteredColumn) {
    const struct {
        QList<std::pair<const char*, const char*>> filters;
        QList<qint64> shown;
    } cases[] = {
        {{{"VALOR", "1.234"}}, {1001}},
        {{{"VALOR", ",2"}}, {1003}},
        {{{"DATA_EMISSAO", "07/03"}}, {1003}},
        {{{"VALOR", ","}, {"OBSERVACAO", "norte"}}, {1001, 1003, 1006}},
        {{{"VALOR", "00"}, {"OBSERVACAO", "rota"}}, {1002}},
        {{{"SEQUENCIAL_PEDIDO", "100"}}, {1001, 1002, 1003, 1004, 1005, 1006}},
        {{{"OBSERVACAO", "leste"}}, {}},
    };
    for (const auto& item : cases) {
        for (const char* field : {"VALOR", "OBSERVACAO", "DATA_EMISSAO", "SEQUENCIAL_PEDIDO"})
            m_grid->setColumnFilter(QString::fromLatin1(field), QString());
        for (const auto& [field, text] : item.filters)
            m_grid->setColumnFilter(QString::fromLatin1(field), QString::fromUtf8(text));
        EXPECT_EQ(shownOrders(), item.shown) << item.filters.first().second;
    }
    EXPECT_EQ(errorText([&] { m_grid->setColumnFilter(QStringLiteral("selecionado"), QStringLiteral("1")); }),
              QStringLiteral("A coluna de seleção não pode ser filtrada."));
}

TEST_P(Grid, ColumnsInTheirOrderWithCaptionsAndFormatsAlsoAfterReopening) {
    for (int pass = 0; pass < 2; ++pass) {
        QStringList fields;
        for (const int logical : m_grid->visibleColumns())
            fields.append(m_rows->columnNames().at(logical).toUpper());
        EXPECT_EQ(fields,
                  (QStringList{"SELECIONADO", "SEQUENCIAL_PEDIDO", "DATA_EMISSAO", "VALOR", "OBSERVACAO"}));
        const GridProxyModel& proxy = m_grid->proxy();
        EXPECT_EQ(proxy.headerData(column("DATA_EMISSAO"), Qt::Horizontal, Qt::DisplayRole),
                  QStringLiteral("Emissão"));
        EXPECT_EQ(proxy.data(shown(0, "VALOR"), Qt::DisplayRole), QStringLiteral("1.234,50"));
        EXPECT_EQ(proxy.data(shown(4, "VALOR"), Qt::DisplayRole), QString());
        EXPECT_EQ(proxy.data(shown(0, "DATA_EMISSAO"), Qt::DisplayRole), QStringLiteral("05/03/2024"));
        EXPECT_EQ(proxy.data(shown(0, "SELECIONADO"), Qt::DisplayRole), QVariant());
        EXPECT_EQ(proxy.data(shown(0, "SELECIONADO"), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        EXPECT_EQ(m_grid->columnWidth(column("OBSERVACAO")), 300);
        m_rows->open();
    }
}

TEST_P(Grid, RowTextColourLeavesOtherRowsToTheGrid) {
    m_grid->setRowTextColour([](const RowValues& row) -> std::optional<QColor> {
        const QString situation = row.value(QStringLiteral("SITUACAO")).toString();
        if (situation == QLatin1String("C") || situation == QLatin1String("R"))
            return QColor(Qt::red);
        return std::nullopt;
    });
    QList<QVariant> colours;
    for (int row = 0; row < 4; ++row)
        colours.append(m_grid->proxy().data(shown(row, "OBSERVACAO"), Qt::ForegroundRole));
    EXPECT_EQ(colours, (QList<QVariant>{QVariant(), QBrush(Qt::red), QVariant(), QBrush(Qt::red)}));
}

TEST_P(Grid, PaintsTheGridStyle) {
    m_grid->resize(900, 300);
    m_grid->show();
    m_grid->setCurrentIndex(shown(2, "OBSERVACAO"));
    const QImage image = m_grid->grab().toImage();
    const QPoint viewport = m_grid->viewport()->geometry().topLeft();
    const auto cellBackground = [&](int row) {
        const QRect cell = m_grid->visualRect(shown(row, "OBSERVACAO")).translated(viewport);
        return image.pixelColor(cell.right() - 4, cell.center().y());
    };
    EXPECT_EQ(cellBackground(0), GridStyle::evenRow);
    EXPECT_EQ(cellBackground(1), GridStyle::oddRow);
    EXPECT_EQ(cellBackground(2), GridStyle::selection);
    EXPECT_EQ(cellBackground(3), GridStyle::oddRow);
    EXPECT_EQ(cellBackground(4), GridStyle::evenRow);

    const QHeaderView* header = m_grid->horizontalHeader();
    const int headerX = header->sectionViewportPosition(column("OBSERVACAO")) + 250;
    EXPECT_EQ(image.pixelColor(header->geometry().left() + headerX, header->geometry().center().y()),
              GridStyle::header);
    const QHeaderView* indicator = m_grid->verticalHeader();
    EXPECT_EQ(image.pixelColor(indicator->geometry().left() + 3, indicator->geometry().top() + 3),
              GridStyle::indicator);
    EXPECT_EQ(m_grid->font().family(), QStringLiteral("Verdana"));
    EXPECT_EQ(m_grid->font().pointSize(), 8);
}

TEST_P(Grid, TheCurrentRowFollowsTheRowsAndTheGrid) {
    m_grid->sortByColumn(column("VALOR"), Qt::DescendingOrder);
    m_rows->setCurrentRow(2); // order 1003, shown last but one
    EXPECT_EQ(m_grid->currentIndex().row(), 4);
    m_grid->setCurrentIndex(shown(0, "VALOR")); // order 1006
    EXPECT_EQ(m_rows->currentRow(), 5);
}

TEST_P(Grid, TheMemoPopupShowsTheWholeTextAndChangesOnlyWhatIsEditable) {
    m_grid->resize(900, 300);
    m_grid->show();
    for (const bool editable : {false, true}) {
        m_grid->setColumns(columns(editable));
        const QModelIndex note = shown(0, "OBSERVACAO");
        m_grid->edit(note);
        auto* popup = m_grid->viewport()->findChild<QPlainTextEdit*>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->toPlainText(), QStringLiteral("Rota Norte"));
        EXPECT_EQ(popup->isReadOnly(), !editable);
        EXPECT_GT(popup->height(), m_grid->rowHeight(0) * 3);
        popup->setPlainText(QStringLiteral("Rota Norte\nportão 2"));
        emit m_grid->itemDelegateForColumn(column("OBSERVACAO"))->commitData(popup);
        emit m_grid->itemDelegateForColumn(column("OBSERVACAO"))->closeEditor(popup);
        EXPECT_EQ(m_rows->value(0, QStringLiteral("OBSERVACAO")),
                  editable ? QStringLiteral("Rota Norte\nportão 2") : QStringLiteral("Rota Norte"));
        m_rows->open();
        delete popup;
    }
}

TEST_P(Grid, TheOperatorSetsAColumnFilterFromTheHeader) {
    m_grid->resize(900, 300);
    m_grid->show();
    const QHeaderView* header = m_grid->horizontalHeader();
    const auto openFilter = [&](const char* field) {
        emit m_grid->horizontalHeader()->customContextMenuRequested(
            QPoint(header->sectionViewportPosition(column(field)) + 5, header->height() / 2));
        return m_grid->findChild<QLineEdit*>();
    };
    EXPECT_EQ(openFilter("SELECIONADO"), nullptr) << "the selection column has no filter";

    QLineEdit* filter = openFilter("OBSERVACAO");
    ASSERT_NE(filter, nullptr);
    filter->setText(QStringLiteral("norte"));
    emit filter->returnPressed();
    EXPECT_EQ(shownOrders(), (QList<qint64>{1001, 1003, 1006}));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    filter = openFilter("OBSERVACAO");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->text(), QStringLiteral("norte")) << "the pop-up shows the filter in force";
    filter->clear();
    emit filter->returnPressed();
    EXPECT_EQ(shownOrders().size(), 6);
}

// The button in the corner over the row indicator opens the column menu: each column with a caption,
// checked when it shows. What the operator shows or hides there holds when the rows are read again.
TEST_P(Grid, TheColumnMenuShowsAndHidesColumns) {
    m_grid->resize(900, 300);
    m_grid->show();
    // In the corner, over neither the captions nor the rows.
    const QRect canto = m_grid->btnColunas->geometry();
    EXPECT_TRUE(m_grid->btnColunas->isVisible());
    EXPECT_FALSE(canto.isEmpty());
    EXPECT_FALSE(canto.intersects(m_grid->horizontalHeader()->geometry()));
    EXPECT_FALSE(canto.intersects(m_grid->verticalHeader()->geometry()));
    EXPECT_EQ(canto.right() + 1, m_grid->horizontalHeader()->geometry().left());
    EXPECT_EQ(canto.bottom() + 1, m_grid->verticalHeader()->geometry().top());
    const auto menu = [&] {
        m_grid->btnColunas->click();
        return m_grid->findChild<QMenu*>(QStringLiteral("menuColunas"));
    };
    const auto entradas = [](const QMenu& aberto) {
        QStringList lista;
        for (const QAction* acao : aberto.actions())
            lista << acao->text() + (acao->isChecked() ? QStringLiteral(" [x]") : QStringLiteral(" [ ]"));
        return lista;
    };
    QMenu* aberto = menu();
    ASSERT_NE(aberto, nullptr);
    EXPECT_TRUE(aberto->isVisible());
    ASSERT_EQ(entradas(*aberto), (QStringList{QStringLiteral("Pedido [x]"), QStringLiteral("Emissão [x]"),
                                              QStringLiteral("Peso [x]"), QStringLiteral("Observação [x]"),
                                              QStringLiteral("Situação [ ]")}));
    aberto->actions().at(4)->trigger();
    aberto->actions().at(1)->trigger();
    aberto->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(m_grid->findChild<QMenu*>(), nullptr) << "a closed menu goes";

    m_rows->open();
    const QList<int> esperadas = {column("SELECIONADO"), column("SEQUENCIAL_PEDIDO"), column("VALOR"),
                                  column("OBSERVACAO"), column("SITUACAO")};
    EXPECT_EQ(m_grid->visibleColumns(), esperadas);
    aberto = menu();
    ASSERT_NE(aberto, nullptr);
    EXPECT_EQ(entradas(*aberto), (QStringList{QStringLiteral("Pedido [x]"), QStringLiteral("Emissão [ ]"),
                                              QStringLiteral("Peso [x]"), QStringLiteral("Observação [x]"),
                                              QStringLiteral("Situação [x]")}));
    aberto->close();
}

// The grid's own texts follow the host's translation table when one was loaded, the built-in ones
// otherwise.
TEST_P(Grid, ItsOwnTextsGoThroughTheTranslationTable) {
    const auto placeholder = [&] {
        // The operator asks for a column's filter with the header's context menu.
        QHeaderView* header = m_grid->horizontalHeader();
        emit header->customContextMenuRequested(
            QPoint(header->sectionViewportPosition(column("SEQUENCIAL_PEDIDO")) + 2, 2));
        QLineEdit* editor = m_grid->findChild<QLineEdit*>();
        const QString text = editor ? editor->placeholderText() : QStringLiteral("<sem editor>");
        delete editor;
        return text;
    };
    EXPECT_EQ(placeholder(), QStringLiteral("Filtrar Pedido"));

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("traducaodevexpress.ini"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "[Portugues]\ncxSFilterRowInfoText=Filtrar %1\n[Espanol]\ncxSFilterRowInfoText=Filtrar por %1\n");
    file.close();
    module().cxLocalizer.loadFrom(path);
    EXPECT_EQ(placeholder(), QStringLiteral("Filtrar por Pedido"));
}

// The printed grid: the heading on every page, ruled cells with the shown texts, numbered pages.
TEST_P(Grid, PrintsTheHeadingTheRowsAndNumberedPages) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("grid.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(12.7, 12.7, 12.7, 12.7), QPageLayout::Millimeter);
    printGrid(*m_grid, printer,
              {QStringLiteral("Integração Roteirização - Inconsistentes"), QStringLiteral("01 - ALFA LTDA"),
               QStringLiteral("01/12/2026 a 15/12/2026")});
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    pdftotext.waitForFinished();
    const QString text = QString::fromUtf8(pdftotext.readAllStandardOutput());
    if (text.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    EXPECT_TRUE(text.contains(QStringLiteral("Integração Roteirização - Inconsistentes")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Empresa: 01 - ALFA LTDA"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Período: 01/12/2026 a 15/12/2026"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Página 1 de 1"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("1.234,50"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Observação"))) << text.toStdString();
}

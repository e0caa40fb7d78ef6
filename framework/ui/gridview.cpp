/*
 * Shows a RowCacheModel through a sorting and filtering proxy, with columns described by
 * GridColumn. setRows and setColumns may come in either order: applyColumns waits for the rows,
 * then matches definitions to fields by name. The current row is kept the same in the view and the
 * rows model, in both directions. Row numbers handed to or taken from the rows model are source
 * numbers, so they pass through the proxy's mapping, and a model reset is bracketed by
 * rememberLayout and restoreLayout.
 */
#include "gridview.h"

#include "gridmemodelegate.h"
#include "gridproxymodel.h"
#include "gridstyle.h"
#include "handlerguard.h"
#include "textosgrid.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QStyledItemDelegate>
#include <QToolButton>

namespace {

// A path too long for its cell is cut at the left, so the file name stays in view.
class PathDelegate final : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        option->textElideMode = Qt::ElideLeft;
    }
};

} // namespace

GridView::GridView(QWidget* parent)
    : QTableView(parent), btnColunas(new QToolButton(this)), m_proxy(new GridProxyModel(this)),
      m_memoDelegate(new GridMemoDelegate(this)), m_pathDelegate(new PathDelegate(this)) {
    applyGridStyle(*this);
    // The Enter key leaves the library's grids for the next control.
    setProperty("zorvaGrid", true);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    // Creates the selection model that the last connection below uses, so it must come before it.
    setModel(m_proxy);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    // With one selected row at most, the selection follows the current row.
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Rows keep the query's order until the operator sorts by a column.
    horizontalHeader()->setSortIndicator(-1, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the header's indicator, so the indicator has to be
    // cleared first.
    setSortingEnabled(true);

    horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(horizontalHeader(), &QHeaderView::customContextMenuRequested, this, [this](const QPoint& at) {
        guarded([&] {
            const int column = horizontalHeader()->logicalIndexAt(at);
            if (column >= 0)
                editColumnFilter(column);
        });
    });
    // The corner's own button would select every row, which a grid of single rows never does.
    setCornerButtonEnabled(false);
    btnColunas->setObjectName(QStringLiteral("btnColunas"));
    btnColunas->setArrowType(Qt::DownArrow);
    btnColunas->setToolTip(textoGrid(QStringLiteral("scxGridColumnsQuickCustomizationHint"),
                                     QStringLiteral("Escolher colunas")));
    connect(btnColunas, &QToolButton::clicked, this, [this] { guarded([this] { showColumnMenu(); }); });

    // The layout is taken while the old columns can still be read. After the reset applyColumns
    // puts back the defined order and widths, and restoreLayout then lays the operator's own over
    // them.
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this, &GridView::rememberLayout);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        applyColumns();
        restoreLayout();
    });
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                if (m_rows && current.isValid())
                    m_rows->setCurrentRow(m_proxy->mapToSource(current).row());
            });
}

// Rows must not be null, as they are dereferenced at the end. The old rows are disconnected first,
// so their current row no longer moves this grid.
void GridView::setRows(RowCacheModel* rows) {
    if (m_rows)
        disconnect(m_rows, nullptr, this, nullptr);
    // Set before the proxy changes its rows, so that a reset signalled meanwhile finds the new
    // rows in applyColumns.
    m_rows = rows;
    m_proxy->setRows(rows);
    connect(rows, &RowCacheModel::currentRowChanged, this, &GridView::followRowsCurrentRow);
    applyColumns();
    followRowsCurrentRow(rows->currentRow());
}

void GridView::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    m_proxy->setColumns(columns);
    applyColumns();
}

void GridView::setColumnFilter(const QString& field, const QString& text) {
    m_proxy->setColumnFilter(field, text);
}

// Matches the field without regard to case and stops at the first definition found; an unknown
// field changes nothing.
void GridView::setColumnVisible(const QString& field, bool visible) {
    for (GridColumn& column : m_columns) {
        if (column.field.compare(field, Qt::CaseInsensitive) != 0)
            continue;
        // Kept in the definition as well as in the header, so the next applyColumns does not undo
        // the choice, and it also holds for a field the rows do not have yet.
        column.visible = visible;
        if (m_rows && m_rows->columnIndex(field) >= 0)
            setColumnHidden(m_rows->columnIndex(field), !visible);
        return;
    }
}

// Built anew from m_columns at each click, so the ticks show the present state. Columns without a
// caption cannot be offered.
void GridView::showColumnMenu() {
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("menuColunas"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const GridColumn& column : std::as_const(m_columns)) {
        if (column.caption.isEmpty())
            continue;
        QAction* action = menu->addAction(column.caption);
        action->setCheckable(true);
        // Ticked before the signal is connected, so that building the menu does not itself call
        // setColumnVisible.
        action->setChecked(column.visible);
        connect(action, &QAction::toggled, this,
                [this, field = column.field](bool visible) { setColumnVisible(field, visible); });
    }
    menu->popup(btnColunas->mapToGlobal(QPoint(0, btnColunas->height())));
}

void GridView::updateGeometries() {
    // The base call places the headers first; the button's position is read from them.
    QTableView::updateGeometries();
    // Over the corner where the headers meet, as wide as the row indicator and as tall as the header.
    const QHeaderView* rowsHeader = verticalHeader();
    const QHeaderView* columnsHeader = horizontalHeader();
    btnColunas->setVisible(!rowsHeader->isHidden() && !columnsHeader->isHidden());
    btnColunas->setGeometry(rowsHeader->x(), columnsHeader->y(), rowsHeader->width(),
                            columnsHeader->height());
    btnColunas->raise();
}

void GridView::setRowTextColour(RowTextColour colour) {
    m_proxy->setRowTextColour(std::move(colour));
    viewport()->update();
}

// Rebuilds order, visibility, widths and delegates from the definitions. It can be repeated at
// will and does nothing until there are rows.
void GridView::applyColumns() {
    if (!m_rows)
        return;
    for (int column = 0; column < m_proxy->columnCount(); ++column) {
        // Once there are definitions, a column is shown only if one of them asks for it; without
        // any, all columns show. Clearing the delegate drops one left by an earlier set of
        // columns.
        setColumnHidden(column, !m_columns.isEmpty());
        setItemDelegateForColumn(column, nullptr);
    }
    QStringList editable;
    QHeaderView* header = horizontalHeader();
    int position = 0;
    for (const GridColumn& column : m_columns) {
        if (column.editable)
            editable.append(column.field);
        const int logical = m_rows->columnIndex(column.field);
        if (logical < 0) {
            // Closed rows have no fields to match, so only open ones are worth a warning.
            if (m_rows->isOpen())
                qWarning("Grid column %s is not a field of its rows", qPrintable(column.field));
            continue;
        }
        // moveSection takes visual positions, and each move shifts the others, so the index is
        // looked up again every time. With fields A, B, C and definitions C, A, moving C from 2 to
        // 0 gives C, A, B, and A is then already at 1. A missing field uses up no position.
        header->moveSection(header->visualIndex(logical), position++);
        setColumnHidden(logical, !column.visible);
        if (column.width > 0)
            setColumnWidth(logical, column.width);
        if (column.memo)
            setItemDelegateForColumn(logical, m_memoDelegate);
        else if (column.path)
            setItemDelegateForColumn(logical, m_pathDelegate);
    }
    m_rows->setEditableColumns(editable);
}

void GridView::rememberLayout() {
    // Rows read again pass through a closed state: the layout waits there for the new rows.
    if (!m_rows || !m_rows->isOpen())
        return;
    m_layout.clear();
    const QHeaderView* header = horizontalHeader();
    const QStringList names = m_rows->columnNames();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        // A hidden section reports a size of 0, which restoreLayout takes as no width to restore.
        if (logical >= 0 && logical < names.size())
            m_layout.append({names.at(logical), header->sectionSize(logical)});
    }
}

void GridView::restoreLayout() {
    if (!m_rows || !m_rows->isOpen())
        return;
    QHeaderView* header = horizontalHeader();
    int position = 0;
    for (const auto& [field, width] : std::as_const(m_layout)) {
        const int logical = m_rows->columnIndex(field);
        // A field the new rows lack is skipped and the next one takes its position.
        if (logical < 0)
            continue;
        header->moveSection(header->visualIndex(logical), position++);
        if (width > 0)
            header->resizeSection(logical, width);
    }
    // Each remembered layout is used once; the early return above keeps it while the rows are
    // still closed.
    m_layout.clear();
}

// Takes a source row number. Keeps the operator's column, or starts at the first visible one.
void GridView::followRowsCurrentRow(int row) {
    if (row < 0)
        return;
    const int column = currentIndex().isValid() ? currentIndex().column() : visibleColumns().value(0, 0);
    const QModelIndex target = m_proxy->mapFromSource(m_rows->index(row, column));
    // A row hidden by a filter maps to an invalid index and leaves the grid where it is. Skipping
    // an unchanged row also ends the exchange with the currentRowChanged connection, which would
    // otherwise echo back.
    if (target.isValid() && target.row() != currentIndex().row())
        setCurrentIndex(target);
}

// Gives logical indexes in the order seen on screen, so columns the operator moved are exported
// and printed where they appear.
QList<int> GridView::visibleColumns() const {
    QList<int> columns;
    const QHeaderView* header = horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            columns.append(logical);
    }
    return columns;
}

// Gives source row numbers in the proxy's order, after filter and sort.
QList<int> GridView::visibleRowNumbers() const {
    QList<int> rows;
    rows.reserve(m_proxy->rowCount());
    for (int row = 0; row < m_proxy->rowCount(); ++row)
        rows.append(m_proxy->mapToSource(m_proxy->index(row, 0)).row());
    return rows;
}

QList<RowValues> GridView::visibleRows() const {
    QList<RowValues> rows;
    for (const int row : visibleRowNumbers())
        rows.append(m_rows->rowValues(row));
    return rows;
}

// Rows held back by a filter keep their marks unchanged.
void GridView::markVisibleRows(RowCacheModel::MarkChange change) {
    m_rows->changeMarks(visibleRowNumbers(), change);
}

void GridView::editColumnFilter(int column) {
    if (column == m_rows->selectionColumn())
        return;
    const QString field = m_rows->columnNames().at(column);
    auto* editor = new QLineEdit(this);
    // A popup closes on a click outside it, and closing deletes it, so the filter changes only
    // when Enter is pressed.
    editor->setWindowFlags(Qt::Popup);
    editor->setAttribute(Qt::WA_DeleteOnClose);
    editor->setPlaceholderText(
        textoGrid(QStringLiteral("cxSFilterRowInfoText"), QStringLiteral("Filtrar %1"))
            .arg(m_proxy->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString()));
    editor->setText(m_proxy->columnFilter(field));
    const QHeaderView* header = horizontalHeader();
    const QPoint at = header->mapToGlobal(QPoint(header->sectionViewportPosition(column), header->height()));
    // At least 160 pixels wide: a 90 pixel column still gets a usable box.
    editor->setGeometry(
        QRect(at, QSize(std::max(header->sectionSize(column), 160), editor->sizeHint().height())));
    // The field name is captured by copy, since this function has returned by the time Enter is
    // pressed. The text is read before close, which schedules the editor's deletion.
    connect(editor, &QLineEdit::returnPressed, this, [this, editor, field] {
        guarded([&] { setColumnFilter(field, editor->text()); });
        editor->close();
    });
    editor->show();
    editor->setFocus();
}

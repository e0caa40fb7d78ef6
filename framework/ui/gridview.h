#pragma once

#include "gridcolumn.h"
#include "rowcachemodel.h"

#include <QTableView>

class GridProxyModel;
class GridMemoDelegate;
class QStyledItemDelegate;
class QToolButton;

// A data grid over a row cache: the columns it defines, in their order, the grid style, sorting by a
// header click, the operator's filter per column (header context menu), the column menu (the button in
// the corner over the row indicator) where the operator shows or hides the columns, the current row kept in
// step with the rows' current row, and the selection helpers of the screens.
class GridView final : public QTableView {
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);

    void setRows(RowCacheModel* rows);
    RowCacheModel* rows() const { return m_rows; }
    GridProxyModel& proxy() const { return *m_proxy; }

    // Columns in display order; fields without a column are hidden.
    void setColumns(const QList<GridColumn>& columns);
    void setColumnFilter(const QString& field, const QString& text);
    // Shows or hides a column the grid defines; the choice holds when the rows are read again.
    void setColumnVisible(const QString& field, bool visible);
    // Opens the column menu: every column with a caption, checked when it shows.
    void showColumnMenu();
    void setRowTextColour(RowTextColour colour);

    // Columns of the rows that the grid shows, in display order.
    QList<int> visibleColumns() const;
    // Every row that passes the grid's filter, in display order (after sorting).
    QList<RowValues> visibleRows() const;

    // Mark, unmark or invert the rows the grid shows; rows hidden by the filter keep their marks.
    void markVisibleRows(RowCacheModel::MarkChange change);

    // Made with the grid: the grid places it whenever it lays out its headers.
    QToolButton* btnColunas;

protected:
    void updateGeometries() override;

private:
    void applyColumns();
    // The widths and order the operator gave the columns, kept over a new reading of the rows.
    void rememberLayout();
    void restoreLayout();
    QList<int> visibleRowNumbers() const;
    void editColumnFilter(int column);
    void followRowsCurrentRow(int row);

    RowCacheModel* m_rows = nullptr;
    GridProxyModel* m_proxy;
    GridMemoDelegate* m_memoDelegate;
    QStyledItemDelegate* m_pathDelegate;
    QList<GridColumn> m_columns;
    // Field names in display order, with their widths, while the rows are read again.
    QList<std::pair<QString, int>> m_layout;
};

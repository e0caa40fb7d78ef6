#pragma once

#include "gridcolumn.h"

#include <QHash>
#include <QSortFilterProxyModel>

class RowCacheModel;

// The grid's view of a row cache: captions and display formats of its columns, the row text colour,
// sorting on the native values, and the grid's own filter, one text per column: a row passes when the
// text the grid shows in that column contains the filter text, ignoring case; the filters of several
// columns must all pass.
class GridProxyModel final : public QSortFilterProxyModel {
    Q_OBJECT
public:
    explicit GridProxyModel(QObject* parent = nullptr);

    void setRows(RowCacheModel* rows);
    RowCacheModel* rows() const { return m_rows; }

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    // The definition of a column of the rows, or nullptr when the grid does not define it.
    const GridColumn* definition(int rowsColumn) const;

    // An empty text clears the column's filter. The selection column cannot be filtered.
    void setColumnFilter(const QString& field, const QString& text);
    QString columnFilter(const QString& field) const { return m_filters.value(field.toUpper()); }

    void setRowTextColour(RowTextColour colour) { m_rowTextColour = std::move(colour); }

    // The text the grid shows for a cell of the rows.
    QString displayText(int row, int rowsColumn) const;

    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    // Empty cells come first in ascending order.
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    RowCacheModel* m_rows = nullptr;
    QList<GridColumn> m_columns;
    QHash<QString, qsizetype> m_definitionByField;
    QHash<QString, QString> m_filters;
    RowTextColour m_rowTextColour;
};

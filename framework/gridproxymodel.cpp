#include "gridproxymodel.h"

#include "errors.h"
#include "griddisplay.h"
#include "rowcachemodel.h"

#include <QBrush>

GridProxyModel::GridProxyModel(QObject* parent) : QSortFilterProxyModel(parent) {
    // Sorting compares the native values (numbers as numbers, dates as dates), not the shown text.
    setSortRole(Qt::EditRole);
}

void GridProxyModel::setRows(RowCacheModel* rows) {
    m_rows = rows;
    setSourceModel(rows);
}

void GridProxyModel::setColumns(const QList<GridColumn>& columns) {
    m_columns = columns;
    m_definitionByField.clear();
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        m_definitionByField.insert(m_columns[i].field.toUpper(), i);
    invalidate();
    if (columnCount() > 0)
        emit headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

const GridColumn* GridProxyModel::definition(int rowsColumn) const {
    const auto found = m_definitionByField.constFind(m_rows->columnNames().at(rowsColumn).toUpper());
    return found == m_definitionByField.cend() ? nullptr : &m_columns[*found];
}

void GridProxyModel::setColumnFilter(const QString& field, const QString& text) {
    if (field.compare(RowCacheModel::selectionColumnName(), Qt::CaseInsensitive) == 0)
        throw Error(QStringLiteral("A coluna de seleção não pode ser filtrada."));
    if (text.isEmpty())
        m_filters.remove(field.toUpper());
    else
        m_filters.insert(field.toUpper(), text);
    invalidateFilter();
}

QString GridProxyModel::displayText(int row, int rowsColumn) const {
    if (rowsColumn == m_rows->selectionColumn())
        return {};
    const GridColumn* column = definition(rowsColumn);
    return gridDisplayText(m_rows->value(row, rowsColumn), column ? column->displayFormat : QString());
}

QVariant GridProxyModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QModelIndex source = mapToSource(index);
    if (role == Qt::DisplayRole && source.column() != m_rows->selectionColumn())
        return displayText(source.row(), source.column());
    // Numbers line up on their decimal separators.
    if (role == Qt::TextAlignmentRole && source.column() != m_rows->selectionColumn()) {
        const GridColumn* column = definition(source.column());
        const QMetaType type = m_rows->value(source.row(), source.column()).metaType();
        const bool number = (column && !column->displayFormat.isEmpty()) || type.id() == QMetaType::Int ||
                            type.id() == QMetaType::LongLong || type.id() == QMetaType::Double ||
                            type.id() == QMetaType::UInt || type.id() == QMetaType::ULongLong;
        return QVariant::fromValue(Qt::AlignVCenter | (number ? Qt::AlignRight : Qt::AlignLeft));
    }
    if (role == Qt::ForegroundRole && m_rowTextColour) {
        if (const std::optional<QColor> colour = m_rowTextColour(m_rows->rowValues(source.row())))
            return QBrush(*colour);
        return {};
    }
    return QSortFilterProxyModel::data(index, role);
}

QVariant GridProxyModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_rows && section < columnCount()) {
        if (const GridColumn* column = definition(section))
            return column->caption;
    }
    return QSortFilterProxyModel::headerData(section, orientation, role);
}

Qt::ItemFlags GridProxyModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QSortFilterProxyModel::flags(index);
    // A memo opens its pop-up also to be read; the rows refuse the change of a read-only one.
    if (index.isValid()) {
        const GridColumn* column = definition(mapToSource(index).column());
        if (column && column->memo)
            flags |= Qt::ItemIsEditable;
    }
    return flags;
}

bool GridProxyModel::filterAcceptsRow(int sourceRow, const QModelIndex&) const {
    for (auto it = m_filters.cbegin(); it != m_filters.cend(); ++it) {
        const int column = m_rows->columnIndex(it.key());
        if (column >= 0 && !displayText(sourceRow, column).contains(it.value(), Qt::CaseInsensitive))
            return false;
    }
    return true;
}

bool GridProxyModel::lessThan(const QModelIndex& left, const QModelIndex& right) const {
    const bool leftNull = left.data(Qt::EditRole).isNull();
    const bool rightNull = right.data(Qt::EditRole).isNull();
    if (leftNull || rightNull)
        return leftNull && !rightNull;
    return QSortFilterProxyModel::lessThan(left, right);
}

#include "rowcachemodel.h"

#include "database.h"
#include "errors.h"
#include "sqlquery.h"

#include <algorithm>

QVariant RowValues::value(const QString& column) const {
    return m_model->value(m_row, column);
}

RowCacheModel::RowCacheModel(TDatabase& database, QObject* parent)
    : QAbstractTableModel(parent), m_database(database),
      m_datasetId(database.registerDataset([this] { close(); })) {}

RowCacheModel::~RowCacheModel() {
    m_database.unregisterDataset(m_datasetId);
}

void RowCacheModel::setSql(const QString& sql) {
    m_query = {sql, {}};
}

void RowCacheModel::setSql(ListQuery query) {
    m_query = std::move(query);
}

void RowCacheModel::setParam(const QString& name, const QVariant& value) {
    m_params.insert(name, value);
}

void RowCacheModel::open() {
    // Closed while the query runs, so that a failure leaves the rows closed.
    replaceContents({});
    try {
        replaceContents(load());
    } catch (const DatabaseError&) {
        explainFailure();
        throw;
    }
}

void RowCacheModel::explainFailure() const {
    if (!m_query.explainFailure)
        return;
    // A database that cannot answer the explanation's own questions (a transaction the failure aborted)
    // leaves the driver's error as it is.
    try {
        m_query.explainFailure(m_database, m_params);
    } catch (const DatabaseError&) {
    }
}

void RowCacheModel::close() {
    if (m_contents.open)
        replaceContents({});
}

void RowCacheModel::replaceContents(Contents contents) {
    beginResetModel();
    m_contents = std::move(contents);
    m_currentRow = m_contents.rows.empty() ? -1 : 0;
    endResetModel();
    emit currentRowChanged(m_currentRow);
}

RowCacheModel::Contents RowCacheModel::load() const {
    SqlQuery query(m_database);
    query.prepare(m_query.sql);
    for (auto it = m_params.cbegin(); it != m_params.cend(); ++it)
        query.bind(it.key(), it.value());
    query.exec();

    Contents contents;
    contents.open = true;
    const int queryColumns = query.columnCount();
    const QSqlRecord record = query.record();
    for (int column = 0; column < queryColumns; ++column) {
        contents.columns.append(record.fieldName(column));
        contents.columnIndex.insert(record.fieldName(column).toUpper(), column);
    }
    // Lists whose query does not carry the mark get one of their own.
    contents.selectionColumn = contents.columnIndex.value(selectionColumnName(), -1);
    if (contents.selectionColumn < 0) {
        contents.selectionColumn = int(contents.columns.size());
        contents.columns.append(selectionColumnName());
        contents.columnIndex.insert(selectionColumnName(), contents.selectionColumn);
    }

    while (query.next()) {
        QVariantList row;
        row.reserve(contents.columns.size());
        for (int column = 0; column < queryColumns; ++column)
            row.append(query.value(column));
        if (row.size() < contents.columns.size())
            row.append(QVariant());
        row[contents.selectionColumn] = 0;
        contents.rows.push_back(std::move(row));
    }
    return contents;
}

int RowCacheModel::columnIndex(const QString& name) const {
    return m_contents.columnIndex.value(name.toUpper(), -1);
}

int RowCacheModel::requireColumn(const QString& name) const {
    const int column = columnIndex(name);
    if (column < 0)
        throw Error(QStringLiteral("Campo %1 não encontrado").arg(name));
    return column;
}

int RowCacheModel::findKey(const QVariant& key) const {
    const int column = requireColumn(m_keyColumn);
    for (size_t row = 0; row < m_contents.rows.size(); ++row) {
        if (m_contents.rows[row][column] == key)
            return int(row);
    }
    return -1;
}

void RowCacheModel::setEditableColumns(const QStringList& names) {
    m_editable.clear();
    for (const QString& name : names)
        m_editable.insert(name.toUpper());
}

QVariant RowCacheModel::value(int row, const QString& column) const {
    return m_contents.rows[row][requireColumn(column)];
}

void RowCacheModel::appendRow(const QVariantMap& values) {
    if (!m_contents.open)
        throw Error(QStringLiteral("A lista não está aberta."));
    QVariantList row(m_contents.columns.size());
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        row[requireColumn(it.key())] = it.value();
    row[m_contents.selectionColumn] = 0;
    const int position = int(m_contents.rows.size());
    beginInsertRows({}, position, position);
    m_contents.rows.push_back(std::move(row));
    endInsertRows();
}

void RowCacheModel::setValue(int row, const QString& column, const QVariant& value) {
    const int index = requireColumn(column);
    m_contents.rows[row][index] = value;
    emit dataChanged(this->index(row, index), this->index(row, index));
}

bool RowCacheModel::isMarked(int row) const {
    return m_contents.rows[row][m_contents.selectionColumn].toInt() != 0;
}

void RowCacheModel::changeMarks(const QList<int>& rows, MarkChange change) {
    if (rows.isEmpty())
        return;
    int first = rows.first();
    int last = first;
    for (const int row : rows) {
        QVariant& mark = m_contents.rows[row][m_contents.selectionColumn];
        switch (change) {
        case MarkChange::Mark:
            mark = 1;
            break;
        case MarkChange::Unmark:
            mark = 0;
            break;
        case MarkChange::Invert:
            mark = mark.toInt() == 0 ? 1 : 0;
            break;
        }
        first = std::min(first, row);
        last = std::max(last, row);
    }
    // One notification for the whole range: views re-sort and re-filter once, not once per row.
    emit dataChanged(index(first, m_contents.selectionColumn), index(last, m_contents.selectionColumn));
}

void RowCacheModel::setCurrentRow(int row) {
    if (row == m_currentRow || row < -1 || row >= rowCount())
        return;
    m_currentRow = row;
    emit currentRowChanged(row);
}

int RowCacheModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_contents.rows.size());
}

int RowCacheModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_contents.columns.size());
}

QVariant RowCacheModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid())
        return {};
    const QVariant& value = m_contents.rows[index.row()][index.column()];
    if (index.column() == m_contents.selectionColumn) {
        if (role == Qt::CheckStateRole)
            return value.toInt() != 0 ? Qt::Checked : Qt::Unchecked;
        return role == Qt::EditRole ? value : QVariant();
    }
    return role == Qt::DisplayRole || role == Qt::EditRole ? value : QVariant();
}

bool RowCacheModel::setData(const QModelIndex& index, const QVariant& value, int role) {
    if (!index.isValid())
        return false;
    if (index.column() == m_contents.selectionColumn && role == Qt::CheckStateRole) {
        m_contents.rows[index.row()][index.column()] = value.toInt() == Qt::Checked ? 1 : 0;
    } else if (role == Qt::EditRole && m_editable.contains(m_contents.columns[index.column()].toUpper())) {
        m_contents.rows[index.row()][index.column()] = value;
    } else {
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

Qt::ItemFlags RowCacheModel::flags(const QModelIndex& index) const {
    Qt::ItemFlags flags = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return flags;
    if (index.column() == m_contents.selectionColumn)
        return flags | Qt::ItemIsUserCheckable;
    if (m_editable.contains(m_contents.columns[index.column()].toUpper()))
        return flags | Qt::ItemIsEditable;
    return flags;
}

QVariant RowCacheModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section < m_contents.columns.size())
        return m_contents.columns[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

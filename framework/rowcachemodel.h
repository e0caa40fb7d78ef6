#pragma once

#include "listquery.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <vector>

class TDatabase;
class RowCacheModel;

// One cached row, read by column name (names match without regard to case).
class RowValues {
public:
    RowValues(const RowCacheModel& model, int row) : m_model(&model), m_row(row) {}
    int row() const { return m_row; }
    QVariant value(const QString& column) const;

private:
    const RowCacheModel* m_model;
    int m_row;
};

// The rows of a screen query kept in memory, in the query's order, with the query's column names and
// the values' native types. Changes stay in this local copy: nothing is ever written back to the
// database. The operator's selection mark is the column SELECIONADO (1 marked, 0 not); every open
// starts with every row unmarked.
class RowCacheModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum class MarkChange { Mark, Unmark, Invert };

    explicit RowCacheModel(TDatabase& database, QObject* parent = nullptr);
    ~RowCacheModel() override;

    static QString selectionColumnName() { return QStringLiteral("SELECIONADO"); }

    void setSql(const QString& sql);
    // A statement whose failures the list can explain to the operator.
    void setSql(ListQuery query);
    // Parameter values are kept for every later open.
    void setParam(const QString& name, const QVariant& value);
    // Runs the query and keeps its rows; an open model is re-read. On failure the model stays closed, and
    // the statement's explanation, if any, may raise an error of its own in place of the driver's.
    void open();
    void close();
    bool isOpen() const { return m_contents.open; }

    QStringList columnNames() const { return m_contents.columns; }
    // The column's index, or -1.
    int columnIndex(const QString& name) const;
    int selectionColumn() const { return m_contents.selectionColumn; }

    // The key column identifies a row for findKey.
    void setKeyColumn(const QString& name) { m_keyColumn = name; }
    // The first row whose key equals the value, or -1.
    int findKey(const QVariant& key) const;

    // Columns the operator may change, in this copy only.
    void setEditableColumns(const QStringList& names);

    QVariant value(int row, const QString& column) const;
    QVariant value(int row, int column) const { return m_contents.rows[row][column]; }
    // Adds a row to the open copy only, after the others; columns the values do not name stay null.
    void appendRow(const QVariantMap& values);
    // Posts a value into the local copy at once.
    void setValue(int row, const QString& column, const QVariant& value);
    RowValues rowValues(int row) const { return RowValues(*this, row); }

    bool isMarked(int row) const;
    void changeMarks(const QList<int>& rows, MarkChange change);

    int currentRow() const { return m_currentRow; }
    void setCurrentRow(int row);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

signals:
    void currentRowChanged(int row);

private:
    // What an open query holds; empty when closed.
    struct Contents {
        bool open = false;
        QStringList columns;
        QHash<QString, int> columnIndex;
        int selectionColumn = -1;
        std::vector<QVariantList> rows;
    };

    int requireColumn(const QString& name) const;
    Contents load() const;
    // Raises the statement's explanation of a failed open, when it has one.
    void explainFailure() const;
    void replaceContents(Contents contents);

    TDatabase& m_database;
    int m_datasetId;
    ListQuery m_query;
    QVariantMap m_params;
    Contents m_contents;
    QString m_keyColumn;
    QSet<QString> m_editable;
    int m_currentRow = -1;
};

#pragma once

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <initializer_list>

namespace hostdb::demo {

// Inserts rows into one table with prepared statements. On PostgreSQL every statement carries a batch
// of rows, since a round trip per row is what makes a large load slow there; on SQLite, inside one
// transaction, single-row statements are as fast.
class TableWriter final {
public:
    TableWriter(QSqlDatabase& db, const QString& table, const QStringList& columns);

    // One value per column, in the order of the columns. Throws hostdb::Failure.
    void add(std::initializer_list<QVariant> values);
    // Writes the rows still held back. Throws hostdb::Failure.
    void finish();

private:
    QString insertStatement(int rows) const;
    void write(QSqlQuery& statement);

    QSqlDatabase m_db;
    QString m_table;
    QStringList m_columns;
    int m_batchRows;
    QSqlQuery m_batch;
    QVariantList m_pending;
};

// A date and time as bound into a statement: the text "yyyy-MM-dd hh:mm:ss" that both backends read as
// a TIMESTAMP and compare correctly.
QVariant dateTime(const QDateTime& value);

// A UTF-8 text as bound into a statement; NULL for a null pointer.
QVariant text(const char* value);
// A decimal given as a whole number of its smallest part (cents, grams as kilograms): the double that
// prints back as the same short text, so both backends store the same value.
QVariant decimal(qint64 value, int places);

// Moves a host sequence so that its next draw is above value; the demo data takes explicit keys in
// tables whose keys the library draws from that sequence. Throws hostdb::Failure.
void advanceSequence(QSqlDatabase& db, const QString& sequence, qint64 value);

} // namespace hostdb::demo

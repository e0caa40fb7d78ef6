#pragma once

#include "database.h"

#include <QSet>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

// A statement on the library's connection. Every named parameter must be bound (Qt would silently bind
// NULL to a forgotten one); values pass through the dialect both ways; failures raise DatabaseError with
// the driver's text.
class SqlQuery final {
public:
    explicit SqlQuery(TDatabase& database);

    void prepare(const QString& sql);
    void bind(const QString& name, const QVariant& value);
    // Binds, by name, the values the prepared statement uses; the others are left out.
    void bindUsed(const QVariantMap& values);
    void exec();
    // prepare + exec for a statement without parameters.
    void exec(const QString& sql);

    bool next();
    QVariant value(int column) const;
    QVariant value(const QString& column) const;
    QSqlRecord record() const { return m_query.record(); }
    int columnCount() const { return m_query.record().count(); }
    int numRowsAffected() const { return m_query.numRowsAffected(); }
    void finish() { m_query.finish(); }

private:
    // The declared type of a SQLite result column ("TIMESTAMP(0)"), read once per statement.
    QString declaredType(int column) const;
    QString readDeclaredType(int column) const;

    TDatabase& m_database;
    QSqlQuery m_query;
    // The statement's named placeholders, found once when it is prepared: a statement run per row binds
    // and runs many times.
    QSet<QString> m_placeholders;
    QSet<QString> m_bound;
    mutable QStringList m_declaredTypes;
};

// Raises the driver's text of a failed Qt query as a DatabaseError.
[[noreturn]] void throwDatabaseError(const QSqlQuery& query);

#include "sqlquery.h"

#include "errors.h"

#include <QSqlError>
#include <QSqlResult>
#include <sqlite3.h>

namespace {

// The named placeholders of a statement, found as Qt finds them: ":" followed by a letter, digit or
// underscore, outside quoted text, and not part of a "::" cast.
QSet<QString> placeholderNames(const QString& sql) {
    QSet<QString> names;
    QChar quote;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            continue;
        }
        if (ch == u'\'' || ch == u'"') {
            quote = ch;
            continue;
        }
        if (ch != u':' || i + 1 >= sql.size())
            continue;
        if (sql.at(i + 1) == u':' || (i > 0 && sql.at(i - 1) == u':')) {
            ++i;
            continue;
        }
        qsizetype end = i + 1;
        while (end < sql.size() && (sql.at(end).isLetterOrNumber() || sql.at(end) == u'_'))
            ++end;
        if (end > i + 1)
            names.insert(sql.mid(i + 1, end - i - 1).toUpper());
        i = end - 1;
    }
    return names;
}

} // namespace

void throwDatabaseError(const QSqlQuery& query) {
    const QSqlError error = query.lastError();
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    throw DatabaseError(text);
}

SqlQuery::SqlQuery(TDatabase& database) : m_database(database), m_query(database.connection()) {
    m_query.setForwardOnly(true);
}

void SqlQuery::prepare(const QString& sql) {
    m_placeholders = placeholderNames(sql);
    m_declaredTypes.clear();
    m_bound.clear();
    if (!m_query.prepare(sql))
        throwDatabaseError(m_query);
}

void SqlQuery::bind(const QString& name, const QVariant& value) {
    const QString key = name.startsWith(u':') ? name.mid(1) : name;
    m_bound.insert(key.toUpper());
    m_query.bindValue(u':' + key, m_database.dialect().toDatabase(value));
}

void SqlQuery::bindUsed(const QVariantMap& values) {
    for (auto it = values.begin(); it != values.end(); ++it) {
        if (m_placeholders.contains(it.key().toUpper()))
            bind(it.key(), it.value());
    }
}

void SqlQuery::exec() {
    for (const QString& name : std::as_const(m_placeholders)) {
        if (!m_bound.contains(name))
            throw DatabaseError(QStringLiteral("Parâmetro :%1 não informado").arg(name));
    }
    m_database.countStatement();
    if (!m_query.exec())
        throwDatabaseError(m_query);
}

void SqlQuery::exec(const QString& sql) {
    m_placeholders.clear();
    m_declaredTypes.clear();
    m_bound.clear();
    if (!placeholderNames(sql).isEmpty())
        throw DatabaseError(QStringLiteral("Parâmetros não informados em: %1").arg(sql));
    m_database.countStatement();
    if (!m_query.exec(sql))
        throwDatabaseError(m_query);
}

bool SqlQuery::next() {
    if (m_query.next())
        return true;
    // SQLite computes rows as they are read: a failure on a later row must not pass for the end of the rows.
    if (m_query.lastError().isValid())
        throwDatabaseError(m_query);
    return false;
}

QString SqlQuery::declaredType(int column) const {
    if (!m_database.dialect().isSqlite() || !m_query.result())
        return {};
    if (m_declaredTypes.size() > column)
        return m_declaredTypes.at(column);
    m_declaredTypes.clear();
    for (int i = 0; i < m_query.record().count(); ++i)
        m_declaredTypes.append(readDeclaredType(i));
    return column < m_declaredTypes.size() ? m_declaredTypes.at(column) : QString();
}

QString SqlQuery::readDeclaredType(int column) const {
    const QVariant handle = m_query.result()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3_stmt*") != 0)
        return {};
    auto* statement = *static_cast<sqlite3_stmt* const*>(handle.constData());
    if (!statement)
        return {};
    const char* type = sqlite3_column_decltype(statement, column);
    return type ? QString::fromUtf8(type) : QString();
}

QVariant SqlQuery::value(int column) const {
    return m_database.dialect().fromDatabase(m_query.value(column), declaredType(column));
}

QVariant SqlQuery::value(const QString& column) const {
    const int index = m_query.record().indexOf(column);
    if (index < 0)
        throw DatabaseError(QStringLiteral("Campo %1 não encontrado").arg(column));
    return value(index);
}

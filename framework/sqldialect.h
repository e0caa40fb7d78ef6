#pragma once

#include <QString>
#include <QVariant>

// Every difference between the two host database backends lives here. SQL written by the library names
// the host objects as the host does (ZORVA_VEN.PEDIDO); the dialect supplies what has no common syntax.
class SqlDialect {
public:
    enum class Backend { PostgreSQL, SQLite };

    explicit SqlDialect(Backend backend) : m_backend(backend) {}
    // Chosen from the Qt driver name of the connection ("QPSQL", "QSQLITE"); throws for any other driver.
    static SqlDialect forDriver(const QString& driverName);

    Backend backend() const { return m_backend; }
    bool isSqlite() const { return m_backend == Backend::SQLite; }

    // The server's date and time without fractions of a second (the host's SYSDATE).
    QString sysdate() const;
    // The database user name and its numeric id.
    QString user() const;
    QString userId() const;
    // The expression cut to the start of its day, still a date and time.
    QString truncDay(const QString& expression) const;
    // A bound parameter used as a date and time where nothing else tells its type (":DATA_FINAL").
    QString dateParameter(const QString& placeholder) const;
    // The hours and minutes of a date and time expression, as text "hh:mm" (24-hour clock).
    QString timeOfDay(const QString& expression) const;
    // A date and time expression moved by whole days.
    QString addDays(const QString& expression, int days) const;
    // The start of the day of a date and time parameter, moved by whole days, as a bound that a stored date
    // compares with by its date: SQLite keeps dates as ISO text, and its bound is the bare day
    // ("2023-12-01"), which sorts before every moment of that day, a date stored without a time included.
    QString dayStart(const QString& placeholder, int days = 0) const;
    // An inner join kept in the order written: SQLite's planner would otherwise put the small tables
    // outside and read the orders once for each of their rows.
    QString orderedJoin() const;
    // Appended to a SELECT that locks the rows it reads until the transaction ends, so that another
    // session changing them waits; empty on SQLite, whose transactions take the write lock when they begin.
    QString lockRows() const;
    // A statement that holds a lock named by a text parameter until the transaction ends (two sessions
    // with the same name take turns); empty on SQLite, for the same reason.
    QString lockName(const QString& placeholder) const;
    // a / b failing on a zero divisor like the host's database does (SQLite alone would give null).
    QString divide(const QString& dividend, const QString& divisor) const;
    // A host function or procedure as callable from SQL: "ZORVA.PKG_ZORVA.Get_Empresa" becomes
    // "ZORVA.PKG_ZORVA_Get_Empresa" (PostgreSQL has no packages) or "ZORVA_PKG_ZORVA_Get_Empresa"
    // (SQLite has no schema-qualified functions).
    QString hostFunction(const QString& qualifiedName) const;
    // A statement that runs a host procedure: "SELECT name(arguments)" on both backends.
    QString callProcedure(const QString& qualifiedName, const QString& arguments = {}) const;

    // A value as bound into a statement: dates and times become the canonical text "yyyy-MM-dd hh:mm:ss"
    // that both backends compare correctly; everything else is unchanged.
    QVariant toDatabase(const QVariant& value) const;
    // A value read from a result. SQLite keeps dates as canonical text: a text value in that exact form
    // is a date when its column is declared as a date or is an expression (declaredType empty).
    QVariant fromDatabase(const QVariant& value, const QString& declaredType) const;

    static QString canonicalDateTime(const QDateTime& value);

private:
    Backend m_backend;
};

// True for a plain SQL identifier, optionally schema-qualified ("ZORVA_FIS.EMPRESA").
bool isPlainIdentifier(const QString& name, bool allowSchema);
// Throws unless the name is a plain identifier; used before a program-supplied name goes into SQL text.
void requirePlainIdentifier(const QString& name, bool allowSchema);

// SQLite keeps the host's sequences in this file, beside the schema files, on a connection of its own so
// that a draw survives the rollback of the main connection's transaction.
inline QString sqliteSequenceFileName() {
    return QStringLiteral("sequencias.db");
}

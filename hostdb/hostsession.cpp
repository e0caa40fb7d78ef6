/*
 * Gives an open host connection its session rows and its company on either backend. Both calls go
 * through exec, which prepares, binds the values in order, and turns a failure of either step into
 * a Failure with the driver's text.
 */
#include "hostsession.h"

#include "hostdb.h"

#include <QSqlError>
#include <QSqlQuery>

namespace hostdb {
namespace {

void exec(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw Failure(query.lastError().text().toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw Failure(query.lastError().text().toStdString());
}

} // namespace

// n_value numbers the rows from 1 in list order: pairs A and B are stored as *BDE*A with 1 and
// *BDE*B with 2. A failure stops there, with later pairs not tried.
void writeSessionRows(QSqlDatabase& db, const QList<std::pair<QString, QString>>& rows) {
    int order = 1;
    for (const auto& [name, value] : rows)
        exec(db, QStringLiteral("INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES (?, ?, ?)"),
             {QStringLiteral("*BDE*") + name, value, order++});
}

void setSessionCompany(QSqlDatabase& db, int company) {
    // The SQLite function carries the schema in its own name, as functions there belong to the
    // connection and not to a schema.
    const QString function = db.driverName() == QLatin1String("QSQLITE")
                                 ? QStringLiteral("ZORVA_PKG_ZORVA_SET_EMPRESA")
                                 : QStringLiteral("zorva.pkg_zorva_set_empresa");
    exec(db, QStringLiteral("SELECT %1(?)").arg(function), {company});
}

} // namespace hostdb

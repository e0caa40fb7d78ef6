#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <utility>

namespace hostdb {

// The session rows the ERP writes for the library before DBSync, in the order given. Throws Failure.
void writeSessionRows(QSqlDatabase& db, const QList<std::pair<QString, QString>>& rows);
// The company the ERP's session works with. Throws Failure.
void setSessionCompany(QSqlDatabase& db, int company);

} // namespace hostdb

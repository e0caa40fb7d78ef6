#pragma once

#include <QString>

struct sqlite3;

namespace hostdb {

// Registers the host's functions and procedures on a SQLite connection as plain functions named after
// the host object with "." replaced by "_" (ZORVA.SO_NUMERO is ZORVA_SO_NUMERO). The connection's
// session state (its scratch-row key, its current company) lives with the registration and is freed
// when the connection closes.
void registerSqliteFunctions(sqlite3* db, const QString& user, int userId);

// Finalizes the statements the functions keep prepared on the connection; SQLite refuses to close a
// connection that still has some, so this runs right before the connection is closed.
void releaseSqliteStatements(sqlite3* db);

} // namespace hostdb

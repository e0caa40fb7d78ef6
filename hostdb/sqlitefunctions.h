#pragma once

#include <QString>
#include <memory>

struct sqlite3;

namespace hostdb {

class SessionFile;

// Registers the host's functions and procedures on a SQLite connection as plain functions named after
// the host object with "." replaced by "_" (ZORVA.SO_NUMERO is ZORVA_SO_NUMERO). The connection's
// session state (its key, whose file it holds, and its current company) lives with the registration and
// is freed when the connection closes, which lets go of the key's file and removes it.
void registerSqliteFunctions(sqlite3* db, std::unique_ptr<SessionFile> file, const QString& user, int userId);

// Finalizes the statements the functions keep prepared on the connection; SQLite refuses to close a
// connection that still has some, so this runs right before the connection is closed.
void releaseSqliteStatements(sqlite3* db);

} // namespace hostdb

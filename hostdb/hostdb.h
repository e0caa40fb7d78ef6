#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// The host database of our own: every table, sequence, function and procedure the library uses, on
// PostgreSQL and on SQLite. Used by the host program, the tests and the benches; never by the plug-in.
namespace hostdb {

// The schemas of the host, each a PostgreSQL schema or an attached SQLite file "<SCHEMA>.db".
const QStringList& schemas();

// The schema version that this build creates.
int currentVersion();

// A short fingerprint of everything this build creates, to tell apart databases made by other builds.
QString schemaFingerprint();

struct SqliteOptions {
    bool create = false;                    // create the folder and its files when missing
    QString user = QStringLiteral("ZORVA"); // what the database reports as its user
    int userId = 1;
};

// Opens a SQLite host folder on a QSQLITE connection that is not open yet: the main file, every schema
// attached under its name, journal mode DELETE (a transaction over several files must stay atomic), the
// host functions registered on the connection with a session key of its own (its file held in the
// folder's "sessoes" while the connection lives), the schema brought up to date when create is set, the
// rows of sessions that have ended purged. Throws hostdb::Failure.
void openSqliteFolder(QSqlDatabase& db, const QString& folder, const SqliteOptions& options = {});

// Closes a connection opened by openSqliteFolder (or any other): what the host functions keep prepared on
// a SQLite connection is let go first, or SQLite would refuse to close it.
void closeDatabase(QSqlDatabase& db);

// Creates (or brings up to date) every host object in an open PostgreSQL database.
void migratePostgres(QSqlDatabase& db);

// The schema version of an open host database (0 when it has none).
int schemaVersion(QSqlDatabase& db);

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

} // namespace hostdb

namespace hostdb {

// Sets host, port, database, user and password of a QPSQL connection from a libpq-style
// "key=value key=value" text (host may be a socket folder).
void applyConnectionString(QSqlDatabase& db, const QString& connection);

} // namespace hostdb

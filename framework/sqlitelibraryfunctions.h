#pragma once

class QSqlDatabase;
class QSqlError;

// The few functions the library itself puts on a SQLite connection that it adopts, for what SQLite
// does differently from the host's database; removed again when the library lets the connection go,
// so that nothing of the library stays behind on the host's connection.
void registerLibraryFunctions(QSqlDatabase& db);
void unregisterLibraryFunctions(QSqlDatabase& db);

// True while a transaction is open on the SQLite connection, whoever opened it.
bool sqliteInTransaction(QSqlDatabase& db);

// True when SQLite refused because another connection held the lock past the busy time-out.
bool isSqliteBusy(const QSqlError& error);

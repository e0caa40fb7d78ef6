#pragma once

class QSqlDatabase;

// True while a transaction block is open on the PostgreSQL connection, whoever opened it (the server
// takes a second BEGIN with a warning only, so asking is the only way to know).
bool postgresInTransaction(QSqlDatabase& db);

#pragma once

#include <QString>

class TDatabase;

// Holds a lock named by a text until the open transaction ends: two sessions that take the same name
// take turns (a folder whose file names they fix, a route they import). On SQLite the transaction's own
// write lock already does it.
void travaNome(TDatabase& database, const QString& nome);

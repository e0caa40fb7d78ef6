#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

class TDatabase;

// A demo database for the benches, made once per size and schema and kept for the next bench: a SQLite
// folder under the temporary folder, or a database in the PostgreSQL cluster that ZORVA_TEST_PG names.
enum class BenchBackend { SQLite, PostgreSQL };

// A demo database's size: its orders of the last 60 days and its older history orders (hostdb::DemoOptions).
struct BenchSize {
    int orders = 200000;
    int historyOrders = 0;
};

// Opens (making it first when missing) the demo database of that size on a new connection of that name.
// A SQLite database with history is kept under var/ of the source tree, the others under the temporary
// folder. Throws hostdb::Failure.
QSqlDatabase openBenchDatabase(BenchBackend backend, BenchSize size, const QString& connectionName);

// Runs the work with the library's data module adopting the demo database of that size, as after
// DBSync, then lets the connection go and closes it, also when the work fails.
void withLibraryOnBenchDatabase(BenchBackend backend, BenchSize size,
                                const std::function<void(TDatabase&)>& work);

// Runs the work on a fresh, empty host database of the backend (a temporary SQLite folder, or a new
// PostgreSQL database dropped afterwards) with a scratch folder for files, then closes it.
void withFreshBenchDatabase(BenchBackend backend,
                            const std::function<void(QSqlDatabase& db, const QString& scratchFolder)>& work);

// Runs the bench on each backend that can be had here; a failure is reported under the bench's name
// and gives the exit status 1.
int benchEachBackend(const char* name, const std::function<void(BenchBackend)>& bench);

// Whether the backend can be had here (PostgreSQL needs ZORVA_TEST_PG).
bool benchBackendAvailable(BenchBackend backend);
const char* benchBackendName(BenchBackend backend);

#include "sqlitelibraryfunctions.h"

#include "decimal.h"
#include "errors.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <sqlite3.h>

namespace {

sqlite3* handleOf(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.constData());
}

// Division as the host's database does it: of the decimal numbers the two sides hold, so that a quotient of
// exactly a half stays a half for ROUND; null when either side is null; and an error (PostgreSQL's own
// text) for a zero divisor, where SQLite alone would answer null.
void dividir(sqlite3_context* context, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(context);
        return;
    }
    const double divisor = sqlite3_value_double(argv[1]);
    if (divisor == 0) {
        sqlite3_result_error(context, "division by zero", -1);
        return;
    }
    sqlite3_result_double(context, decimalQuotient(sqlite3_value_double(argv[0]), divisor));
}

struct Function {
    const char* name;
    int arguments;
    void (*call)(sqlite3_context*, int, sqlite3_value**);
};

const Function functions[] = {{"ZORVA_DIVIDIR", 2, dividir}};

} // namespace

void registerLibraryFunctions(QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    if (!handle)
        return;
    for (const Function& function : functions) {
        if (sqlite3_create_function_v2(handle, function.name, function.arguments,
                                       SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, function.call, nullptr,
                                       nullptr, nullptr) != SQLITE_OK)
            throw DatabaseError(QString::fromUtf8(sqlite3_errmsg(handle)));
    }
}

void unregisterLibraryFunctions(QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    if (!handle)
        return;
    for (const Function& function : functions)
        sqlite3_create_function_v2(handle, function.name, function.arguments, SQLITE_UTF8, nullptr, nullptr,
                                   nullptr, nullptr, nullptr);
}

bool sqliteInTransaction(QSqlDatabase& db) {
    sqlite3* handle = handleOf(db);
    return handle && sqlite3_get_autocommit(handle) == 0;
}

bool isSqliteBusy(const QSqlError& error) {
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    // The primary code sits in the low byte; extended codes (SQLITE_BUSY_SNAPSHOT...) add above it.
    return ok && (code & 0xFF) == SQLITE_BUSY;
}

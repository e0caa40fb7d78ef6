#include "savepoint.h"

#include "database.h"
#include "errors.h"
#include "sqlquery.h"

std::optional<QString> emSavepoint(TDatabase& database, const std::function<void()>& trabalho) {
    SqlQuery comando(database);
    comando.exec(QStringLiteral("SAVEPOINT ZORVA_TRABALHO"));
    try {
        trabalho();
    } catch (const DatabaseError& erro) {
        comando.exec(QStringLiteral("ROLLBACK TO SAVEPOINT ZORVA_TRABALHO"));
        comando.exec(QStringLiteral("RELEASE SAVEPOINT ZORVA_TRABALHO"));
        return erro.message();
    }
    comando.exec(QStringLiteral("RELEASE SAVEPOINT ZORVA_TRABALHO"));
    return std::nullopt;
}

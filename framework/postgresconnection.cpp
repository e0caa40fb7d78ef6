#include "postgresconnection.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>
#include <libpq-fe.h>

bool postgresInTransaction(QSqlDatabase& db) {
    const QVariant handle = db.driver()->handle();
    // The metatype carries the struct's own name, whichever typedef the driver was built with.
    if (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0)
        return false;
    PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
    // Idle is the only state outside a block; a failed block still waits for its ROLLBACK.
    return connection && PQtransactionStatus(connection) != PQTRANS_IDLE &&
           PQtransactionStatus(connection) != PQTRANS_UNKNOWN;
}

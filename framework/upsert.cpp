#include "upsert.h"

#include "sqlquery.h"

void upsert(TDatabase& database, const QString& updateSql, const QString& insertSql,
            const QVariantMap& values) {
    SqlQuery update(database);
    update.prepare(updateSql);
    update.bindUsed(values);
    update.exec();
    if (update.numRowsAffected() > 0)
        return;
    SqlQuery insert(database);
    insert.prepare(insertSql);
    insert.bindUsed(values);
    insert.exec();
}

/*
 * Tries the update first and takes an affected-row count of zero or less as the sign to insert.
 */
#include "upsert.h"

Upsert::Upsert(TDatabase& database, const QString& updateSql, const QString& insertSql)
    : m_update(database), m_insert(database) {
    m_update.prepare(updateSql);
    m_insert.prepare(insertSql);
}

void Upsert::exec(const QVariantMap& values) {
    m_update.bindUsed(values);
    m_update.exec();
    if (m_update.numRowsAffected() > 0)
        return;
    m_insert.bindUsed(values);
    m_insert.exec();
}

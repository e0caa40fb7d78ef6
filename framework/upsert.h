#pragma once

#include "sqlquery.h"

#include <QString>
#include <QVariantMap>

class TDatabase;

// Writes rows that may or may not exist yet: runs the update, and the insert when the update touched no
// row. Each statement is prepared once and gets, per row, the values it names.
class Upsert final {
public:
    Upsert(TDatabase& database, const QString& updateSql, const QString& insertSql);
    void exec(const QVariantMap& values);

private:
    SqlQuery m_update;
    SqlQuery m_insert;
};

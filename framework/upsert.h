#pragma once

#include <QString>
#include <QVariantMap>

class TDatabase;

// Writes one row that may or may not exist yet: runs the update, and the insert when the update touched
// no row. Each statement gets the values it names.
void upsert(TDatabase& database, const QString& updateSql, const QString& insertSql,
            const QVariantMap& values);

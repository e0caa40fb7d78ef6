#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

class TDatabase;

// The rows of a statement as maps from the upper-cased column names to their values (PostgreSQL gives
// unquoted names in lower case), for the small record sets the monitoring resources send.
QList<QVariantMap> linhasConsulta(TDatabase& database, const QString& sql, const QVariantMap& parametros);
std::optional<QVariantMap> linhaConsulta(TDatabase& database, const QString& sql,
                                         const QVariantMap& parametros);

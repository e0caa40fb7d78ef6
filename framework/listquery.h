#pragma once

#include <QString>
#include <QVariantMap>
#include <functional>

class TDatabase;

// A list's statement with what the operator is told when it cannot be read: some failures come from data
// the operator can put right, and the driver's text does not say which rows.
struct ListQuery {
    QString sql;
    // Called when reading the list failed, with the parameter values it was opened with: raises an Error that
    // names what to put right, or returns and the driver's error goes on (as it does when the explanation's
    // own statements fail).
    std::function<void(TDatabase& database, const QVariantMap& params)> explainFailure;
};

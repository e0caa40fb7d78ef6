#pragma once

#include <QString>
#include <QStringList>

namespace hostdb {

// The statements of a script: each ends with a line holding only "/"; comment lines are dropped.
QStringList splitScript(const QString& script);

// Reads a script of the schema from the library's resources.
QString readScript(const QString& name);

} // namespace hostdb

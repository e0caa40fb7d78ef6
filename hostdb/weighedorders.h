#pragma once

#include <QList>
#include <QSqlDatabase>

namespace hostdb {

// The orders of a company whose every item has a weight (items sold by the unit need none), by order: the
// ones a remittance can divide into volumes. Throws Failure.
QList<qlonglong> weighedOrders(QSqlDatabase& db, int company);

} // namespace hostdb

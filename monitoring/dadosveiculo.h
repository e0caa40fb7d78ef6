#pragma once

#include <QVariantMap>
#include <optional>

class TDatabase;

// The vehicle of the vehicle load with its owner and fleet type: the columns of Q_TipoVeiculo and
// Q_Veiculo, upper-cased, in one row (TARA_TIPO is the largest tare of the type's vehicles, TARA the
// vehicle's own). None for an equipment code without a vehicle of a fleet type.
std::optional<QVariantMap> Q_Veiculo(TDatabase& database, qint64 codigoEquipamento);

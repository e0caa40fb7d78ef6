#pragma once

#include "planorotas.h"

#include <QList>
#include <QString>

// The vehicles of an initial load's REMESSA_VEICULO file, in file order: plate and load capacity in kg.
// Vehicles marked inactive are left out: a router loads none of them. Throws std::runtime_error naming the
// file and the line of the first malformed line.
QList<VeiculoRoteirizavel> leVeiculos(const QString& arquivoRemessaVeiculo);

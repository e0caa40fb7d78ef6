#pragma once

#include "planorotas.h"

#include <QList>
#include <QString>

class QSqlDatabase;

// The active vehicles of a host database that carry a load (ZORVA_FRO.EQUIPAMENTO), by vehicle code: the
// plate as stored, the load capacity (the vehicle's own, else its fleet type's) and the model or type.
// Only reads. Throws FalhaSimulador when the query fails.
QList<VeiculoRoteirizavel> frotaDoBanco(QSqlDatabase& db);

// The fleet of the SQLite demo database in this folder, on a connection of its own that is gone when this
// returns. Throws FalhaSimulador naming the folder.
QList<VeiculoRoteirizavel> frotaDaPasta(const QString& pasta);

#pragma once

#include "database.h"
#include "roteirizador.h"

#include <QString>

// The routers whose returns name a vehicle by its plate (PathFind, Roadnet, Visilog, Ravex) each write
// plates their own way.
// A plate in the form its router's import compares plates: PathFind and Ravex trim and read a hyphen as a
// blank (inner blanks stay significant); Roadnet trims and drops hyphens and blanks; Visilog drops hyphens
// and blanks without trimming.
QString normalizaPlaca(Roteirizador roteirizador, const QString& placa);

// The statement that finds an active vehicle by its plate, the stored plate normalised as
// normalizaPlaca does; :PLACA takes the normalised plate.
QString equipamentoPorPlacaSql(Roteirizador roteirizador);

// The code of the active vehicle with this plate as the router gives it; 0 when there is none, and for a
// plate that is blank once normalised.
qint64 equipamentoPorPlaca(TDatabase& database, Roteirizador roteirizador, const QString& placa);

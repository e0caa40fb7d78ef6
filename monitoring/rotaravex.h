#pragma once

#include "leiturarotasravex.h"

#include <QVariant>

class TrocaMonitoramento;

// Imports one route Ravex planned as a load manifest of its vehicle, found by plate, with its return
// record, and links the route's orders (read with obterItensRota) in loading order. A route the platform
// hands back again goes on with the manifest imported before, which follows the route as it now is.
//
// The return record and manifest are committed with the route's first order, and every order with its log
// row. An order that can never join the manifest (another company's, unknown, cancelled, on another
// manifest) is refused: listed with its number and reason as the return's inconsistency, shown in red and
// logged as pending, while the route's other orders come in. An unknown plate (recorded as an
// inconsistency), a failed exchange or a reply that cannot be read stops the whole import by raising, with
// what this route had not committed rolled back.
void importaRota(TrocaMonitoramento& troca, const RotaRavex& rota, const QVariant& fretePadrao);

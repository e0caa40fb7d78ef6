#pragma once

#include "leiturarotasravex.h"

class ImportacaoRotas;
class TrocaMonitoramento;

// A route the platform hands back again, against the manifest an earlier import made of it: the manifest
// follows the route as the platform now gives it. Its vehicle and distance become the route's, its orders
// already on the route take their new plate and loading order, and the orders the platform took off the
// route leave the manifest, as an undo of the routing leaves them. The route's new orders join it
// afterwards, as any route's orders do.
//
// A manifest already shipped, or an order taken off it that was already billed, cannot follow: the route is
// refused with what changed and why, as the return's inconsistency and in red, and the manifest stays as
// it was. False then.
//
// Runs inside the route's transaction, under its lock, after `importacao` took up the manifest.
bool segueRota(TrocaMonitoramento& troca, ImportacaoRotas& importacao, const RotaRavex& rota, qint64 veiculo,
               const QList<ItemRota>& itens);

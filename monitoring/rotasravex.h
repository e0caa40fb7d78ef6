#pragma once

class TrocaMonitoramento;

// Imports the routes Ravex planned between the route resource's pointer and one day later (obterRotas):
// one load manifest per route with its return record, its vehicle found by plate, and its orders read from
// the route's items (obterItensRota) linked in loading order. A route the platform hands back again goes on
// with the manifest imported before, whose orders count as done.
//
// A route's return record and manifest are committed with its first order, or when its last order was
// checked, and every order of it with its log row: what a failure finds uncommitted is rolled back, and
// nothing is left open. A rejected order is shown in red and logged; the import stops after that route
// (false). An unknown plate is recorded as an inconsistency and stops the import. Only an import that
// went through moves the route resource's pointer, to the end of the window it asked for (never past the
// moment it asked), so no route of the window is skipped.
bool obterRotas(TrocaMonitoramento& troca);

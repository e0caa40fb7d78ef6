#pragma once

class TrocaMonitoramento;

// Imports the routes Ravex planned since the route resource's pointer, in windows of one day (obterRotas),
// up to now: each route of a window becomes a load manifest (see importaRota). After each window whose
// routes were all handled (imported, or refused for good with their inconsistencies listed) the pointer
// moves to the window's end, never past the moment the import started; a failure that may pass (the
// platform, the network, an unknown plate) stops the import and leaves the pointer at the start of the
// window it was in, so the next import asks for that window again.
void obterRotas(TrocaMonitoramento& troca);

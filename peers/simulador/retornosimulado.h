#pragma once

#include "planorotas.h"

#include <QByteArray>
#include <QString>

class PlataformaMonitoramento;

// What each router hands back for a plan, as the router writes it. A value that does not fit its place
// in a file (a plate longer than 8 characters, more than 99 stops) throws FalhaSimulador: a router
// never writes a file its own importer cannot read.

// The PathFind return file: per route a 90-character header, a polyline line when every stop has
// coordinates, and a stop line per delivery; windows-1252, lines ended by CR LF.
QByteArray retornoPathFind(const PlanoRotas& plano);

// The Roadnet return file: one ";"-separated line per delivery, in delivery order (plate, route
// kilometres with a decimal comma, loading order, departure date, order, route); windows-1252, CR LF.
QByteArray retornoRoadnet(const PlanoRotas& plano);

// The route list the Visilog route service returns for the plan's routes: a JSON array, "[]" for none.
QString rotasVisilog(const PlanoRotas& plano);

// Makes the monitoring platform answer the route listing with the plan's routes (each route's code is its
// id there) and each route's items with its orders in loading order. Route ids must not repeat between
// plans imported into one database: a route the platform hands back again joins the manifest imported
// before, so plan again with another first route number.
void publicaRotas(const PlanoRotas& plano, PlataformaMonitoramento& plataforma);

// Writes a return into the folder under nomeBase, or, when that name is taken, under the first free
// "<base>_<n>.<ext>": a file already there is never overwritten. Gives the path written.
QString gravaRetorno(const QByteArray& conteudo, const QString& pasta, const QString& nomeBase);

// The plate as routers print it: as the fleet spells it when it has a separator, and an old-style plate
// written without one ("ABC1234") with its hyphen, so that every importer finds the vehicle however the
// fleet stores it.
QString placaRoteirizador(const QString& placa);

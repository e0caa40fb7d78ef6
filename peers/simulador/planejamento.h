#pragma once

#include "planorotas.h"

#include <QDate>
#include <QList>
#include <QString>

// Where the routes start and how the dispatcher plans them.
struct OpcoesPlanejamento {
    // The depot: the distribution centre of the demo companies, in Cuiabá.
    double latitudeDeposito = -15.6014;
    double longitudeDeposito = -56.0979;
    QString cepDeposito = QStringLiteral("78005000");
    QString cidadeDeposito = QStringLiteral("Cuiabá");
    QDate saida;
    // The code of the first route; the others follow it. Routers number routes from 1.
    int primeiraRota = 1;
    // A route's deliveries must fit the return files' two-digit delivery count.
    int maximoParadas = 99;
    // Roads are longer than the straight line between two points.
    double fatorRodoviario = 1.3;
    // Tolls: this much for every whole 100 km of a route that leaves the depot's city.
    double pedagioPorCemKm = 8.9;
};

// Plans the routes a dispatcher would draw for these orders with this fleet, the same plan for the same
// input. Orders go by city and, within a city, by neighbourhood; each group is one route on the smallest
// free vehicle that carries it, and a group heavier than the largest free vehicle is split (whole
// neighbourhoods first). A vehicle makes one route per plan; when no free vehicle is left that carries a
// group, the smallest vehicle of the fleet that carries it makes another trip. Stops follow a
// nearest-neighbour walk from the depot (coordinates when a stop has them, its postal code otherwise);
// the last stop loads first. An order heavier than every vehicle is left out, in naoAtendidos.
// Throws std::invalid_argument for a first route below 1 or a maximum of stops below 1.
PlanoRotas planejaRotas(QList<PedidoRecebido> pedidos, QList<VeiculoRoteirizavel> frota,
                        const OpcoesPlanejamento& opcoes);

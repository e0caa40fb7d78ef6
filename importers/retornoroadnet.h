#pragma once

#include <QString>

// One line of a Roadnet return: one order of a route. Fields are separated by ";" and trimmed; a line with
// fewer fields reads its last field again for each missing one, and fields after the sixth are ignored.
struct LinhaRoadnet {
    QString placa;
    // Kilometres of the route; "," is accepted as the decimal separator here.
    double distancia = 0;
    qint64 ordemCarregamento = 0;
    qint64 pedido = 0;
    qint64 rota = 0;
};

// The fields of a line, numbered from 1 in errors. A blank or non-numeric number, or a date (year-month-day)
// that does not exist, is an Error naming the line.
LinhaRoadnet leLinhaRoadnet(const QString& linha, int numero);

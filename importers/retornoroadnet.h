#pragma once

#include <QString>

// One line of a Roadnet return: one order of a route. Fields are separated by ";" and trimmed; a line with
// fewer fields reads its last field again for each missing one, and fields after the sixth are ignored.
struct LinhaRoadnet {
    int numero = 0;
    QString placa;
    // Read only for the line that starts a route, the one place it is used, so a continuation line's
    // distance never fails the file.
    QString distanciaTexto;
    qint64 ordemCarregamento = 0;
    qint64 pedido = 0;
    qint64 rota = 0;

    // Kilometres of the route; "," is accepted as the decimal separator here.
    double distancia() const;
};

// The fields of a line, numbered from 1 in errors. A blank or non-numeric number, or a date (year-month-day)
// that does not exist, is an Error naming the line.
LinhaRoadnet leLinhaRoadnet(const QString& linha, int numero);

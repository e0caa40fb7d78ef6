#pragma once

#include <QList>
#include <QString>

// The routes and route items the monitoring platform lists, as the Ravex route import reads them.

struct RotaRavex {
    QString id;
    QString placa;
    double km = 0;
};

struct ItemRota {
    qint64 pedido = 0;
    int ordemCarregamento = 0;
};

// The routes of an obterRotas reply (its "data" list). Every route is read before any is imported: a
// malformed one raises Error before the import writes.
QList<RotaRavex> leRotas(const QString& texto);

// The items of an obterItensRota reply (its "data" list), in the order listed; raises Error for a
// malformed one.
QList<ItemRota> leItens(const QString& texto);

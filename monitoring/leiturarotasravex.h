#pragma once

#include <QList>
#include <QString>

// The routes Ravex planned and the orders of each, as the platform's replies give them. Every element is
// read before any is imported: a malformed one raises an Error naming it, before the import writes.

struct RotaRavex {
    QString id;
    QString placa;
    double km = 0;
};

struct ItemRota {
    qint64 pedido = 0;
    int ordemCarregamento = 0;
};

// The "data" list of a route query (obterRotas).
QList<RotaRavex> leRotas(const QString& texto);
// The "data" list of a route's items (obterItensRota); an item without its loading order keeps the one
// before it.
QList<ItemRota> leItens(const QString& texto);

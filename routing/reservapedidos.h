#pragma once

#include <QList>
#include <QSet>
#include <QString>

class TDatabase;

// The ticked orders of a remittance, taken in its transaction before anything is written: their rows are
// locked until the commit, so another session sending any of them waits for this one, and from the
// pending list the orders another session sent since the list was read are left out (they already have
// their record).
struct PedidosReservados {
    QSet<qlonglong> aceitos;
    // "order (file)" for each order left out, in order.
    QStringList jaEnviados;

    // The operator's sentence about the orders left out; empty when none was.
    QString aviso() const;
};

// `soPendentes`: leave out orders already sent. `refazClausula`: when any is left out, the scratch list of
// ticked orders (key 1), which the remittance queries read, is filled again with the orders to send.
PedidosReservados reservaPedidos(TDatabase& database, const QList<qlonglong>& pedidos, bool soPendentes,
                                 bool refazClausula);

// Locks the customers of the orders until the commit, so that two sessions never decide at once that a
// customer is new to the router, nor both add its record.
void reservaClientes(TDatabase& database, const QList<qlonglong>& pedidos);

#pragma once

#include "planorotas.h"

#include <QList>
#include <QString>
#include <QStringList>

// What a router found in its inbox: the orders waiting and the files they came from.
struct RemessaLida {
    QList<PedidoRecebido> pedidos;
    // Full paths of the order and customer files read, oldest first.
    QStringList arquivos;
};

// Reads every remittance of the layout waiting in the export folder (the files not yet moved into
// "lidos"): 1 the generic router's PED and CLI lists, 2 Visilog's PED and CLI sheets, 5 Roadnet's Pedido and
// REMESSA_CLIENTE, 3 and any other but 4 PathFind's REMESSA_PEDIDO and REMESSA_CLIENTE. Files are read oldest
// first; an order sent again counts once, as last sent, and a customer as its latest customer file describes
// it. An order whose customer is in no customer file keeps its address empty (Visilog's, its own). Without an
// order file nothing is read, so the customer files wait for their orders. Throws std::runtime_error naming
// the file and the line of the first malformed line, and for the layout that writes no files (4).
RemessaLida leRemessa(int layout, const QString& pasta);

// Moves the files read into pasta/lidos (created when missing), as a router empties its inbox; a name
// already there gets "_1", "_2"... before its extension. Throws std::runtime_error when a file cannot be
// moved.
void arquivaRemessa(const RemessaLida& remessa, const QString& pasta);

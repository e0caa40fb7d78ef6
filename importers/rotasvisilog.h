#pragma once

#include <QList>
#include <QString>
#include <optional>

// One route of the Visilog route list, as the import reads it.
struct PedidoRotaVisilog {
    qint64 pedido = 0;
    // The order's place in the route's delivery sequence, and the loading order that follows from it.
    qint64 sequencia = 0;
    int ordemCarregamento = 0;
    // PED_ROTA as text; none when the member is missing (it is needed only for an order that is linked).
    std::optional<QString> codigoRota;
};

struct RotaVisilog {
    // Empty for an empty or null plate.
    QString placa;
    // ROT_CODROTA as text, for the message of a route without plate; none when missing.
    std::optional<QString> codigoRota;
    QList<PedidoRotaVisilog> pedidos;
};

// Reads the route list the route service returned: a JSON array of routes with their orders. Raises Error
// naming the route and the order for anything it cannot read: text that is not JSON (with its first 200
// characters), a list nested deeper than profundidadeMaximaJson, a list that is not an array, a route that
// is not an object or has no ROT_PLACA, a plate or route code that is an object or a list, an order list
// that is not an array, an order without PED_DOC or PED_ROTA_SEQ or whose number is not a whole number. The
// loading order of an order is the number of orders of its route minus the rank of its PED_ROTA_SEQ plus 1:
// the last stop loads first, also when the sequence has gaps.
QList<RotaVisilog> leRotasVisilog(const QString& texto);

#pragma once

#include "database.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariant>

// Orders written into ZORVA_VEN.PEDIDO for the grid tests, and the list query they read them with.
struct TestOrder {
    qint64 pedido;
    int empresa;
    QString situacao;
    QVariant valor; // number or null
    QDateTime emissao;
    QVariant observacao; // text or null
};

void insertOrders(TDatabase& database, const QList<TestOrder>& orders);

// SEQUENCIAL_PEDIDO, SITUACAO, VALOR, DATA_EMISSAO, DATA_ENTREGA (always null), OBSERVACAO of one
// company (:CODIGO_EMPRESA), in order number order.
QString ordersSql();

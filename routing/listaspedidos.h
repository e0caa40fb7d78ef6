#pragma once

#include "listquery.h"

#include <QList>
#include <QString>
#include <QVariant>

class Progress;
class QDate;
class RowCacheModel;
class SqlDialect;
class TDatabase;

// The statements of the integration screen's lists. Each order list takes :CODIGO_EMPRESA, :DATA_INICIAL
// and :DATA_FINAL (whole days: an order of any hour of the last day is in); the returns list takes
// :codigo_empresa, :data_inicial and :data_final. Every number is computed by the database. An order list
// that cannot count an item's volumes for want of a weight fails naming the products (code - description).

// The company's routing parameters (:CODIGO_EMPRESA).
QString sqlParametros();
// Orders waiting to be sent to the router.
ListQuery sqlPedidosPendentes(const SqlDialect& dialect);
// Orders held back because the state registry blocked their customer.
ListQuery sqlPedidosInconsistentes(const SqlDialect& dialect);
// Orders already sent, whatever became of them since.
ListQuery sqlPedidosEnviados(const SqlDialect& dialect);
// The router returns imported in the period.
QString sqlRetornos(const SqlDialect& dialect);

// Opens (or reads again) an order list of the company for the period, the progress panel up while the
// list is read.
void abreListaPedidos(RowCacheModel& lista, int codigoEmpresa, const QDate& inicial, const QDate& final,
                      Progress& progresso);

// A company the session's user may work on, as the company selector lists it.
struct EmpresaPermitida {
    QVariant codigo;
    QString nome;
};
// The user's companies, named " 09 - RAZAO SOCIAL" and in that order.
QList<EmpresaPermitida> empresasPermitidas(TDatabase& database);

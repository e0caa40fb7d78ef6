#pragma once

#include "consultaremessa.h"
#include "itenspedidoremessa.h"

class SqlDialect;

// The queries of the remittance files. The order queries read the ticked orders (scratch key 1) of
// :CODIGO_EMPRESA; the vehicle and initial-load product queries read scratch keys 2, 3 and 4 and take no
// parameter.

// Customers of the ticked orders, one row per customer and address, by name; address from the order's
// delivery place when it has one. Customers in the state "EX" are left out.
ConsultaRemessa qryRemessaCliente(const SqlDialect& dialect);
// One row per item of an active product of the ticked orders, by order and description.
ConsultaRemessa qryRemessaProduto();
// One row per ticked order, by customer and order number, with the order's totals.
ConsultaRemessa qryRemessaPedido(const SqlDialect& dialect);
// The items of each order (:SEQUENCIAL_PEDIDO for one), by product.
ItensPedidoRemessa qryRemessaItensPedido(const SqlDialect& dialect);
// Active vehicles of scratch key 2, by plate.
ConsultaRemessa qryRemessaVeiculo();
// The initial load's products: every active product whose material's family is among scratch key 3 and
// whose group is among key 4, by description. Families and groups are matched each on its own, so the
// marks of two rows also send the products that cross them.
ConsultaRemessa qryCargaInicialProduto();

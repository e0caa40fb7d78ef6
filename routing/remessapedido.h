#pragma once

#include <QString>

class ConsultaRemessa;
class LoteArquivos;
class ItensPedidoRemessa;
class Progress;
class TDatabase;

// REMESSA_PEDIDO: one line per order row of qryRemessaPedido, a 118-character order part followed by a
// 68-character part per item of qryRemessaItensPedido. Binds :CODIGO_EMPRESA; returns the full path.
QString geraRemessaPedido(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                          ConsultaRemessa& pedidos, ItensPedidoRemessa& itens);
// The Roadnet Pedido and Produto files, ";"-separated: one Pedido line per order, one Produto line per item,
// the items numbered through the file. Returns the full path of the Pedido file.
QString geraRemessaPedidoRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                 int codigoEmpresa, ConsultaRemessa& pedidos, ItensPedidoRemessa& itens);

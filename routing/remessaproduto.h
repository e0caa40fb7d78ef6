#pragma once

#include <QString>

class ConsultaRemessa;
class LoteArquivos;
class Progress;
class TDatabase;

// How a product writer opens its query: the remittance binds :CODIGO_EMPRESA; the initial load opens it
// with the parameters its caller has set, and is told the file was written.
enum class ModoProduto { Remessa, CargaInicial };

// REMESSA_PRODUTO: one 153-character line per product row, from qryRemessaProduto (remittance) or the
// initial load's product query. Returns the full path of the file.
QString geraRemessaProduto(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                           ModoProduto modo, ConsultaRemessa& produtos);
// REMESSA_PRODUTO for Roadnet: code and description as the query gives them, each followed by ";".
QString geraRemessaProdutoRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                  int codigoEmpresa, ModoProduto modo, ConsultaRemessa& produtos);

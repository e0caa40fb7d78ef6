#pragma once

#include <QString>

class ConsultaRemessa;
class LoteArquivos;
class Progress;
class TDatabase;

// REMESSA_CLIENTE: one 237-character line per customer row, from qryRemessaCliente (remittance) or the
// initial load's customer query. Binds :CODIGO_EMPRESA; returns the full path of the file.
QString geraRemessaCliente(TDatabase& database, Progress& progress, LoteArquivos& lote, int codigoEmpresa,
                           ConsultaRemessa& clientes);
// The same file for Roadnet, with a decimal comma in the coordinates.
QString geraRemessaClienteRoadnet(TDatabase& database, Progress& progress, LoteArquivos& lote,
                                  int codigoEmpresa, ConsultaRemessa& clientes);

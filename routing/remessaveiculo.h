#pragma once

#include <QString>

class ConsultaRemessa;
class LoteArquivos;
class Progress;
class TDatabase;

// REMESSA_VEICULO: one 71-character line per vehicle of qryRemessaVeiculo, opened as it is (no parameter).
// Returns the full path of the file.
QString geraRemessaVeiculo(TDatabase& database, Progress& progress, LoteArquivos& lote,
                           ConsultaRemessa& veiculos);

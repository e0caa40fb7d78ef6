#pragma once

#include "importacaoarquivo.h"

// The import of a Roadnet return file: one line per order, a new manifest whenever the route number
// changes, each order linked with the file's loading order.
class ImportacaoRoadnet final : public ImportacaoArquivoRetorno {
public:
    using ImportacaoArquivoRetorno::ImportacaoArquivoRetorno;

    // Result: the new return id; 0 with inconsistencies to show; -1 when it failed. A file that cannot be
    // read at all is not an import failure: the error is raised to the caller's handler.
    qint64 processaRetorno(const QString& caminho, int codigoEmpresa);
};

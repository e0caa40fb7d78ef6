#pragma once

#include "telaimportacaorotas.h"

// The Roadnet importer screen: the import of a Roadnet return file and the list of its inconsistencies.
class TF_ImportacaoRoadnetRotas final : public TF_ImportacaoRotas {
    Q_OBJECT
public:
    // progresso: the integration screen's progress panel, which the import reports to.
    TF_ImportacaoRoadnetRotas(RowCacheModel& parametros, Progress& progresso, QWidget* owner);

    // Result: the new return id; 0 with inconsistencies to show; -1 when it failed. A file that cannot be
    // read at all raises to the caller's handler.
    qint64 processaRetorno(const QString& caminho, int codigoEmpresa);
};

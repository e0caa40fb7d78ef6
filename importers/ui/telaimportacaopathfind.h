#pragma once

#include "telaimportacaorotas.h"

// The PathFind importer screen: the import of a PathFind return file and the list of its inconsistencies.
class TF_ImportacaoPathFindRotas final : public TF_ImportacaoRotas {
    Q_OBJECT
public:
    // progresso: the integration screen's progress panel, which the import reports to.
    TF_ImportacaoPathFindRotas(RowCacheModel& parametros, Progress& progresso, QWidget* owner);

    // The standard file. Result: the new return id; 0 with inconsistencies to show; -1 when it failed.
    qint64 processaRetorno(const QString& caminho, int codigoEmpresa);
    // The file of the trip-monitoring variant.
    qint64 processaRetorno14_6(const QString& caminho, int codigoEmpresa);
};

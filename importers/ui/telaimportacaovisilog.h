#pragma once

#include "telaimportacaorotas.h"

// The Visilog importer screen: the import of the route service's route list and the list of its
// inconsistencies, read back from the table.
class TF_ImportacaoVisilogRotas final : public TF_ImportacaoRotas {
    Q_OBJECT
public:
    // progresso: the integration screen's progress panel, which the import reports to.
    TF_ImportacaoVisilogRotas(RowCacheModel& parametros, Progress& progresso, QWidget* owner);

    // texto: the route list of the route service.
    qint64 processaRetorno(const QString& texto, int codigoEmpresa);
};

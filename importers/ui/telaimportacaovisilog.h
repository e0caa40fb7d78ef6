#pragma once

#include "telaimportacaorotas.h"

// The Visilog importer screen: the import of the route service's route list and the list of its
// inconsistencies, read back from the table.
class TF_ImportacaoVisilogRotas final : public TF_ImportacaoRotas {
    Q_OBJECT
public:
    TF_ImportacaoVisilogRotas(RowCacheModel& parametros, QWidget* owner);

    // texto: the route list of the route service.
    qint64 processaRetorno(const QString& texto, int codigoEmpresa);
};

/*
 * Connects the shared inconsistency screen to an ImportacaoVisilog, which takes the route list as
 * text rather than a file path.
 */
#include "telaimportacaovisilog.h"

#include "datamodule.h"
#include "dialogs.h"
#include "importacaovisilog.h"

TF_ImportacaoVisilogRotas::TF_ImportacaoVisilogRotas(RowCacheModel& parametros, Progress& progresso,
                                                     QWidget* owner)
    : TF_ImportacaoRotas(QStringLiteral("Importação de Rotas Visilog"),
                         std::make_unique<ImportacaoVisilog>(Database1(), dialogs(), progresso, parametros),
                         owner) {
    setObjectName(QStringLiteral("F_ImportacaoVisilogRotas"));
}

qint64 TF_ImportacaoVisilogRotas::processaRetorno(const QString& texto, int codigoEmpresa) {
    // The cast in the base relies on the constructor having created exactly this import type.
    return importacao<ImportacaoVisilog>().processaRetorno(texto, codigoEmpresa);
}

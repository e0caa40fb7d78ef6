/*
 * Puts an ImportacaoRoadnet behind the shared inconsistency screen and forwards the return file to
 * it.
 */
#include "telaimportacaoroadnet.h"

#include "datamodule.h"
#include "dialogs.h"
#include "importacaoroadnet.h"

TF_ImportacaoRoadnetRotas::TF_ImportacaoRoadnetRotas(RowCacheModel& parametros, Progress& progresso,
                                                     QWidget* owner)
    : TF_ImportacaoRotas(QStringLiteral("Importação Roadnet Inconsistências"),
                         std::make_unique<ImportacaoRoadnet>(Database1(), dialogs(), progresso, parametros),
                         owner) {
    setObjectName(QStringLiteral("F_ImportacaoRoadnetRotas"));
}

qint64 TF_ImportacaoRoadnetRotas::processaRetorno(const QString& caminho, int codigoEmpresa) {
    // The toll expense type is copied into the import at this call; a value set on the screen
    // later waits for the next one.
    return importacao<ImportacaoRoadnet>().processaRetorno(caminho, codigoEmpresa);
}

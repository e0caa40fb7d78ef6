/*
 * Ties the shared inconsistency screen to an ImportacaoPathFind, which the constructor creates and
 * the base class then owns.
 */
#include "telaimportacaopathfind.h"

#include "datamodule.h"
#include "dialogs.h"
#include "importacaopathfind.h"

TF_ImportacaoPathFindRotas::TF_ImportacaoPathFindRotas(RowCacheModel& parametros, Progress& progresso,
                                                       QWidget* owner)
    : TF_ImportacaoRotas(QStringLiteral("Importação Pathfind Inconsistências"),
                         std::make_unique<ImportacaoPathFind>(Database1(), dialogs(), progresso, parametros),
                         owner) {
    setObjectName(QStringLiteral("F_ImportacaoPathFindRotas"));
}

qint64 TF_ImportacaoPathFindRotas::processaRetorno(const QString& caminho, int codigoEmpresa) {
    // The base casts without a check, so the type named here must be the one the constructor
    // created. Each call also copies idTipoDespesaPedagio into the import, so set it beforehand.
    return importacao<ImportacaoPathFind>().processaRetorno(caminho, codigoEmpresa);
}

qint64 TF_ImportacaoPathFindRotas::processaRetorno14_6(const QString& caminho, int codigoEmpresa) {
    return importacao<ImportacaoPathFind>().processaRetorno14_6(caminho, codigoEmpresa);
}

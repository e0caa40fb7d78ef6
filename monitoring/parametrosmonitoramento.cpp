/*
 * Loads the monitoring settings in one query and maps the layout letter to the matching account
 * id. The values are read by position, so the order of the SELECT list and the numbers passed to
 * value() must change together.
 */
#include "parametrosmonitoramento.h"

#include "sqlquery.h"

qint64 ParametrosMonitoramento::idApi() const {
    if (layoutIntegracao == QLatin1String("P"))
        return idApiCargaPathFind.toLongLong();
    if (layoutIntegracao == QLatin1String("T"))
        return idApiCargaTrafegus.toLongLong();
    if (layoutIntegracao == QLatin1String("X"))
        return idApiRavex.toLongLong();
    return 0;
}

ParametrosMonitoramento leParametrosMonitoramento(TDatabase& database) {
    SqlQuery Q_Parametros(database);
    Q_Parametros.exec(QStringLiteral(
        "SELECT LAYOUT_INTEGRACAO, ID_API_CARGA_PATHFIND, ID_API_CARGA_TRAFEGUS, CODIGO_PGR_PADRAO, "
        "ID_API_RAVEX, ID_EMPRESA_RAVEX, ID_EMBARCADOR_RAVEX FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA "
        "= 1"));
    ParametrosMonitoramento parametros;
    // Without a row the default-constructed settings go back, and idApi() then gives 0 because the
    // letter matches none of the three.
    if (!Q_Parametros.next())
        return parametros;
    // idApi() compares the whole text, so a padded "X " would match nothing without the trim.
    parametros.layoutIntegracao = Q_Parametros.value(0).toString().trimmed();
    parametros.idApiCargaPathFind = Q_Parametros.value(1);
    parametros.idApiCargaTrafegus = Q_Parametros.value(2);
    parametros.codigoPgrPadrao = Q_Parametros.value(3);
    parametros.idApiRavex = Q_Parametros.value(4);
    parametros.idEmpresaRavex = Q_Parametros.value(5).toString();
    parametros.idEmbarcadorRavex = Q_Parametros.value(6).toString();
    return parametros;
}

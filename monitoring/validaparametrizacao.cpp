/*
 * Checks, before a platform is used, that the settings its letter requires are filled in. Each
 * failed check is reported through falhaPendente() and turns the result false, without ending the
 * method at once, so one call can report several problems. For letter "P" it goes on to query the
 * orders of the manifest in vSequencialRomaneio, which must therefore be set beforehand. A letter
 * other than "P", "X" or "T" has no checks and passes.
 */
#include "sqlquery.h"
#include "trocamonitoramento.h"

namespace {

// Text made only of spaces counts as missing, like null, but a numeric 0 becomes "0" and counts as
// present.
bool presente(const QVariant& valor) {
    return !valor.isNull() && !valor.toString().trimmed().isEmpty();
}

const QString apiNaoParametrizada = QStringLiteral(
    "Atenção, API para comunicação com sistema de monitoramento não parametrizada. Verifique nos "
    "Parâmetros Comerciais, aba Sistema Monitoramento");

} // namespace

bool TrocaMonitoramento::ValidaParametrizacao(const QString& letra) {
    bool valida = true;
    const auto falha = [&](const QString& recurso, const QString& identificador, const QString& mensagem) {
        falhaPendente(999, recurso, {}, identificador, mensagem);
        valida = false;
    };
    const auto semApi = [&] {
        falha(QStringLiteral("Parametrização"), QStringLiteral("API não encontrada"), apiNaoParametrizada);
    };
    const bool pathFind = letra == QLatin1String("P");
    if (pathFind && !presente(parametros.idApiCargaPathFind))
        semApi();
    if (letra == QLatin1String("X") && !presente(parametros.idApiRavex))
        semApi();
    // The two checks are independent: with both settings missing, two failures are reported.
    if (letra == QLatin1String("T")) {
        if (!presente(parametros.idApiCargaTrafegus))
            semApi();
        if (!presente(parametros.codigoPgrPadrao))
            falha(QStringLiteral("Parametrização"), QStringLiteral("Código PGR Padrão não encontrada"),
                  QStringLiteral(
                      "Atenção, Código PGR Padrão para comunicação com sistema de monitoramento não "
                      "parametrizada. Verifique nos Parâmetros Comerciais, aba Sistema Monitoramento"));
    }
    if (!pathFind)
        return valida;

    // The load monitoring follows the manifest's orders by their route id and point of interest.
    SqlQuery Q_ValidaRotaIdRomaneio(m_database);
    Q_ValidaRotaIdRomaneio.prepare(QStringLiteral(
        "SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :romaneio AND "
        "(ROTA_MONITORAMENTO_ID IS NULL OR TRIM(ROTA_MONITORAMENTO_ID) = '') ORDER BY SEQUENCIAL_PEDIDO"));
    Q_ValidaRotaIdRomaneio.bind(QStringLiteral("romaneio"), vSequencialRomaneio);
    Q_ValidaRotaIdRomaneio.exec();
    // Only the first row is read, so one order is named even if several fail: with orders 12 and
    // 15 lacking the id, the message names 12.
    if (Q_ValidaRotaIdRomaneio.next())
        falha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem id de monitoramento"),
              QStringLiteral("Atenção, pedido %1 não possui id de monitoramento informado ")
                  .arg(Q_ValidaRotaIdRomaneio.value(0).toLongLong()));
    // The second query is skipped when the API setting or a route id is already missing.
    if (!valida)
        return false;

    SqlQuery Q_ValidaRotaMonitoramentoPOI(m_database);
    Q_ValidaRotaMonitoramentoPOI.prepare(
        QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO = :romaneio AND "
                       "ROTA_MONITORAMENTO_POI IS NOT NULL AND TRIM(ROTA_MONITORAMENTO_POI) <> ''"));
    Q_ValidaRotaMonitoramentoPOI.bind(QStringLiteral("romaneio"), vSequencialRomaneio);
    Q_ValidaRotaMonitoramentoPOI.exec();
    // COUNT(*) returns one row even when nothing matches, so there is always a value to read. One
    // order with a point of interest is enough; a manifest without orders passes the previous
    // query but fails here with 0.
    Q_ValidaRotaMonitoramentoPOI.next();
    if (Q_ValidaRotaMonitoramentoPOI.value(0).toInt() == 0)
        falha(QStringLiteral("Validação Romaneio"), QStringLiteral("Pedido sem poi de monitoramento"),
              QStringLiteral("Atenção, romaneio %1 não possui pedido com poi de monitoramento informado ")
                  .arg(vSequencialRomaneio));
    return valida;
}

/*
 * Builds SQL expressions as text; nothing is executed here. The functions share the average
 * weight, the shipped test and the sold-by-unit test, and the query that embeds a result must
 * supply the aliases i and pr. The cases of unidadesItem and semPesoParaVolumes have to change
 * together, since the second predicts when the first would divide by zero.
 */
#include "medidasitens.h"

#include "sqldialect.h"

namespace {

// The item's own average weight, else the product's net weight, else 0.
const QString pesoMedio = QStringLiteral("COALESCE(i.PESO_MEDIO_ESTOQUE, pr.PESO_LIQUIDO, 0)");

// The shipped item whose units are its shipped quantity.
QString expedido(UnidadesExpedidas expedidas) {
    // With a null MODO_EMBARQUE the second form is null, not true, so such an item falls through
    // to the cases for unshipped ones.
    return expedidas == UnidadesExpedidas::Sempre
               ? QStringLiteral("i.EXPEDIDO = 1")
               : QStringLiteral("i.EXPEDIDO = 1 AND i.MODO_EMBARQUE <> 'B'");
}

const QString porUnidade = QStringLiteral("i.TIPO_UNIDADE_MEDIDA = 'U'");

} // namespace

QString unidadesItem(const SqlDialect& dialect, UnidadesExpedidas expedidas) {
    const QString volumes = dialect.divide(QStringLiteral("i.QUANTIDADE"), pesoMedio);
    // By weight, 50 at an average of 20 gives 2.5 volumes, with no rounding added here, while 5 at
    // 20 gives 0.25 and is raised to 1. A null quantity makes the comparison null and also ends as
    // 1.
    return QStringLiteral("CASE WHEN %1 THEN "
                          "CASE WHEN COALESCE(i.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN i.QUANTIDADE_EXPEDIDO ELSE "
                          "i.QUANTIDADE END "
                          "WHEN %3 THEN COALESCE(i.QUANTIDADE, 1) "
                          "ELSE CASE WHEN %2 >= 1 THEN %2 ELSE 1 END END")
        .arg(expedido(expedidas), volumes, porUnidade);
}

QString semPesoParaVolumes(UnidadesExpedidas expedidas) {
    // Comparisons with a null are neither true nor false: the item falls through them as unidadesItem's
    // CASE lets it fall.
    return QStringLiteral("NOT COALESCE(%1, FALSE) AND NOT COALESCE(%2, FALSE) AND i.QUANTIDADE IS NOT NULL "
                          "AND %3 = 0")
        .arg(expedido(expedidas), porUnidade, pesoMedio);
}

QString pesoItem() {
    // Ten units at an average of 2.5 weigh 25. A unit item with a null quantity gives null,
    // whereas one by weight gives 0.
    return QStringLiteral(
               "CASE WHEN i.EXPEDIDO = 1 AND i.MODO_EMBARQUE <> 'B' THEN "
               "CASE WHEN COALESCE(i.QUANTIDADE_PESO, 0) <> 0 THEN i.QUANTIDADE_PESO ELSE i.QUANTIDADE END "
               "WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN i.QUANTIDADE * %1 "
               "ELSE COALESCE(i.QUANTIDADE, 0) END")
        .arg(pesoMedio);
}

QString valorItem() {
    // The product is weighed in kilograms.
    const QString kg = QStringLiteral("COALESCE(pr.CODIGO_UNIDADE_PESO, pr.CODIGO_UNIDADE_MEDIDA) = 'KG'");
    // The first true WHEN wins, so the kilogram cases must precede the general ones. For 4 shipped
    // units of net weight 2.5 at price 10, without a weighed quantity, the value is 100; if the
    // product is not in kilograms and 3 were shipped, it is 30. Mode "B" plays no part here, and
    // the net weight is used without the item's average.
    return QStringLiteral("CASE "
                          "WHEN i.EXPEDIDO = 1 AND i.TIPO_UNIDADE_MEDIDA = 'U' AND %1 THEN "
                          "(CASE WHEN COALESCE(i.QUANTIDADE_PESO, 0) <> 0 THEN i.QUANTIDADE_PESO ELSE "
                          "i.QUANTIDADE * pr.PESO_LIQUIDO END) * i.VALOR_UNITARIO "
                          "WHEN i.EXPEDIDO = 1 AND i.TIPO_UNIDADE_MEDIDA = 'U' THEN "
                          "(CASE WHEN COALESCE(i.QUANTIDADE_EXPEDIDO, 0) <> 0 THEN i.QUANTIDADE_EXPEDIDO "
                          "ELSE i.QUANTIDADE END) * i.VALOR_UNITARIO "
                          "WHEN i.EXPEDIDO = 1 THEN "
                          "(CASE WHEN COALESCE(i.QUANTIDADE_PESO, 0) <> 0 THEN i.QUANTIDADE_PESO ELSE "
                          "i.QUANTIDADE END) * i.VALOR_UNITARIO "
                          "WHEN i.TIPO_UNIDADE_MEDIDA = 'U' AND %1 THEN i.QUANTIDADE * pr.PESO_LIQUIDO * "
                          "i.VALOR_UNITARIO "
                          "WHEN i.TIPO_UNIDADE_MEDIDA = 'U' THEN i.QUANTIDADE * i.VALOR_UNITARIO "
                          "ELSE COALESCE(i.QUANTIDADE, 0) * i.VALOR_UNITARIO END")
        .arg(kg);
}

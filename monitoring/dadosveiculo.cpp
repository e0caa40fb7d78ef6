/*
 * Reads one vehicle with its fleet type and owner in a single row, through linhaConsulta, so the
 * values are found by upper-case column name.
 */
#include "dadosveiculo.h"

#include "linhasconsulta.h"

// The fleet type is an inner join and the owner a left join: a vehicle without an owner still
// gives a row, with the owner's columns null. TIPO_RODADO is 2 for '02' and '05' and 3 for
// everything else, a null included.
std::optional<QVariantMap> Q_Veiculo(TDatabase& database, qint64 codigoEquipamento) {
    // The platform has always received the fleet type's volume as weight and its weight as cubage.
    return linhaConsulta(
        database,
        QStringLiteral(
            "SELECT PR.CNPJ_CPF, PR.ID_INTEGRACAO_RAVEX TRANSPORTADORID, TF.ID_INTEGRACAO_RAVEX "
            "TIPOVEICULOID, "
            "E.NUMERO_PATRIMONIO FROTA, E.NUMERO_PLACA PLACA, TF.CAPACIDADE_M3 PESO, TF.CAPACIDADE_KG "
            "CUBAGEM, "
            "(SELECT MAX(X.TARA_KG) FROM ZORVA_FRO.V_EQUIPAMENTO X WHERE X.CODIGO_TIPO = E.CODIGO_TIPO) "
            "TARA_TIPO, E.TARA_KG TARA, CASE WHEN E.TIPO_RODADO IN ('02', '05') THEN 2 ELSE 3 END "
            "TIPO_RODADO, "
            "TF.CODIGO_TIPO, PR.DESCRICAO NOME, PR.CODIGO_PROPRIETARIO, E.CODIGO_EQUIPAMENTO, "
            "E.ID_INTEGRACAO_RAVEX EQUIPAMENTOID FROM ZORVA_FRO.V_EQUIPAMENTO E "
            "JOIN ZORVA_FRO.TIPO_FROTA TF ON TF.CODIGO_TIPO = E.CODIGO_TIPO "
            "LEFT JOIN ZORVA_FRO.PROPRIETARIO PR ON PR.CODIGO_PROPRIETARIO = E.CODIGO_PROPRIETARIO "
            "WHERE E.CODIGO_EQUIPAMENTO = :CODIGO_EQUIPAMENTO"),
        {{QStringLiteral("CODIGO_EQUIPAMENTO"), codigoEquipamento}});
}

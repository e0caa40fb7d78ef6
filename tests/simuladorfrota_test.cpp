/*
 * Seeds a small fleet on each database backend and checks which vehicles frotaDoBanco offers for
 * routing, in what order and with which capacity and description.
 */
#include "frotademo.h"
#include "hostdatabase.h"

#include <gtest/gtest.h>

namespace {

class FrotaDoBanco : public DatabaseTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(FrotaDoBanco);

} // namespace

// The active vehicles with a plate and a load capacity, by code: their own capacity, else their fleet
// type's; their model, else their type.
TEST_P(FrotaDoBanco, ReadsTheActiveVehiclesThatCarryALoad) {
    // Vehicles 4, 6, 7, 8 and 9 are each left out for one reason: inactive, blank plate, null
    // plate, no capacity on vehicle or type, and a capacity of 0, which does not fall back to the
    // type's 3500.
    for (const char* sql : {
             "INSERT INTO ZORVA_FRO.MODELO (CODIGO_MODELO, DESCRICAO) VALUES (1, 'Accelo 1016')",
             "INSERT INTO ZORVA_FRO.TIPO_FROTA (CODIGO_TIPO, DESCRICAO, CAPACIDADE_KG) VALUES "
             "(1, 'VUC refrigerado', 3500), (2, 'Sem capacidade', NULL)",
             "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, "
             "CODIGO_MODELO, "
             "CODIGO_TIPO, CAPACIDADE_CARGA) VALUES "
             "(5, ' DEF 5678 ', 'A', NULL, 1, NULL), (3, 'ABC-1234', 'A', 1, 1, 5850.5), "
             "(4, 'INA-0001', 'I', 1, 1, 6000), (6, '  ', 'A', 1, 1, 6000), (7, NULL, 'A', 1, 1, 6000), "
             "(8, 'SEM-0001', 'A', 1, 2, NULL), (9, 'ZER-0001', 'A', 1, 1, 0), (10, 'ABC1D23', 'A', NULL, "
             "NULL, 650)",
         })
        host().exec(QString::fromUtf8(sql));
    QStringList frota;
    for (const VeiculoRoteirizavel& veiculo : frotaDoBanco(db()))
        frota << QStringLiteral("%1|%2|%3")
                     .arg(veiculo.placa, QString::number(veiculo.capacidadeKg), veiculo.descricao);
    // Vehicle 10 has neither model nor type, so its description is empty.
    EXPECT_EQ(frota,
              (QStringList{"ABC-1234|5850.5|Accelo 1016", "DEF 5678|3500|VUC refrigerado", "ABC1D23|650|"}));
}

#include "placaveiculo.h"

#include "librarydatabase.h"
#include "qtprinters.h"

#include <gtest/gtest.h>

TEST(NormalizaPlaca, EachRouterComparesPlatesItsOwnWay) {
    struct Case {
        const char* placa;
        const char* pathFind;
        const char* roadnet;
        const char* visilog;
    };
    const Case cases[] = {
        {"ABC-1234", "ABC 1234", "ABC1234", "ABC1234"},
        {"ABC 1234", "ABC 1234", "ABC1234", "ABC1234"},
        {"ABC1234", "ABC1234", "ABC1234", "ABC1234"},
        {"  ABC-1234  ", "ABC 1234", "ABC1234", "ABC1234"},
        {"-ABC-1234-", " ABC 1234 ", "ABC1234", "ABC1234"}, // hyphens become blanks after the trim
        {"AB C-1234", "AB C 1234", "ABC1234", "ABC1234"},
        {"ABC--1234", "ABC  1234", "ABC1234", "ABC1234"},
        {"", "", "", ""},
    };
    for (const Case& c : cases) {
        const QString placa = QString::fromUtf8(c.placa);
        EXPECT_EQ(normalizaPlaca(Roteirizador::PathFind, placa), QString::fromUtf8(c.pathFind)) << c.placa;
        EXPECT_EQ(normalizaPlaca(Roteirizador::Roadnet, placa), QString::fromUtf8(c.roadnet)) << c.placa;
        EXPECT_EQ(normalizaPlaca(Roteirizador::Visilog, placa), QString::fromUtf8(c.visilog)) << c.placa;
    }
}

class EquipamentoPorPlaca : public LibraryDatabaseTest {};

TEST_P(EquipamentoPorPlaca, MatchesTheStoredPlateNormalisedLikeTheGivenOne) {
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FRO.MODELO (CODIGO_MODELO, DESCRICAO) VALUES (1, 'Truck')"));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO, "
        "CODIGO_MODELO) VALUES (7, 'ABC-1234', 'A', 1), (8, 'XYZ-9999', 'I', NULL), "
        "(9, ' DEF 5678 ', 'A', NULL), (10, 'GHI-0001', 'I', NULL), (11, 'GHI 0001', 'A', NULL), "
        "(12, '', 'A', NULL), (13, '   ', 'A', NULL), (14, '-', 'A', NULL)"));
    // Two active vehicles with one plate, the higher code stored first: the lower code wins on both
    // backends, whatever order the rows lie in.
    host().exec(QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, "
                               "ATIVO_INATIVO) VALUES (21, 'JKL-2222', 'A')"));
    host().exec(QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, "
                               "ATIVO_INATIVO) VALUES (20, 'JKL 2222', 'A')"));
    struct Case {
        Roteirizador roteirizador;
        const char* placa;
        qint64 codigo;
    };
    const Case cases[] = {
        {Roteirizador::PathFind, "ABC 1234", 7},
        {Roteirizador::PathFind, "ABC-1234", 7},
        {Roteirizador::PathFind, "ABC1234", 0}, // a blank is not a missing separator
        {Roteirizador::Roadnet, "ABC1234", 7},
        {Roteirizador::Roadnet, "ABC 1234", 7},
        {Roteirizador::Visilog, "ABC1234", 7},
        {Roteirizador::Visilog, "ABC-1234", 7},
        {Roteirizador::PathFind, "DEF-5678", 9}, // the stored plate is trimmed too
        {Roteirizador::Roadnet, "DEF5678", 9},
        {Roteirizador::Visilog, "DEF5678", 9},
        {Roteirizador::PathFind, "XYZ 9999", 0}, // inactive
        {Roteirizador::Roadnet, "XYZ9999", 0},
        {Roteirizador::Visilog, "XYZ9999", 0},
        {Roteirizador::PathFind, "GHI-0001", 11}, // the active one of two with the same plate
        {Roteirizador::Roadnet, "ZZZ0000", 0},
        {Roteirizador::PathFind, "JKL 2222", 20},
        {Roteirizador::Roadnet, "JKL2222", 20},
        {Roteirizador::Visilog, "JKL-2222", 20},
        // A plate that is blank once normalised names no vehicle, though stored plates are blank too.
        {Roteirizador::PathFind, "", 0},
        {Roteirizador::PathFind, "   ", 0},
        {Roteirizador::PathFind, "-", 0},
        {Roteirizador::Roadnet, "", 0},
        {Roteirizador::Roadnet, " - ", 0},
        {Roteirizador::Visilog, "", 0},
        {Roteirizador::Visilog, " ", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(equipamentoPorPlaca(module().Database1, c.roteirizador, QString::fromUtf8(c.placa)),
                  c.codigo)
            << int(c.roteirizador) << " " << c.placa;
    }
}

INSTANTIATE_FOR_BOTH_BACKENDS(EquipamentoPorPlaca);

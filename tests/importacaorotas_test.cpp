#include "importacaorotas.h"

#include "importacaotest.h"
#include "sessionservices.h"

#include <gtest/gtest.h>

// The common rules seen from outside one router's file.
class ImportacaoRotasRegras : public ImportacaoTest {
protected:
    std::unique_ptr<RowCacheModel> listaAberta(ImportacaoRotas::DestinoInconsistencias destino) {
        auto lista = std::make_unique<RowCacheModel>(module().Database1);
        lista->setSql(ImportacaoRotas::sqlInconsistencias(destino));
        lista->open();
        return lista;
    }
};

TEST_P(ImportacaoRotasRegras, TheFileImportersListKeepTheFirst250CharactersTheServiceImportStoresAll) {
    const QString longa = QString(240, u'x') + QStringLiteral("ção-e-mais-um-pouco");
    LimpaClausulaIn(ChaveClausulaIn::InconsistenciasImportacao);
    for (const auto destino : {ImportacaoRotas::DestinoInconsistencias::Lista,
                               ImportacaoRotas::DestinoInconsistencias::ListaETabela}) {
        auto lista = listaAberta(destino);
        ImportacaoRotas importacao(module().Database1, Roteirizador::PathFind, *lista, destino);
        importacao.registraInconsistencia(900, 101, QStringLiteral("ABC-1234"), longa);
        if (destino == ImportacaoRotas::DestinoInconsistencias::Lista) {
            ASSERT_EQ(lista->rowCount(), 1);
            EXPECT_EQ(lista->value(0, QStringLiteral("DESCRICAO_INCONSISTENCIA")).toString(),
                      longa.left(250));
        } else {
            // Written at once; the list is read back from the table.
            EXPECT_EQ(lista->rowCount(), 0);
            lista->open();
            ASSERT_EQ(lista->rowCount(), 1);
            EXPECT_EQ(lista->value(0, QStringLiteral("DESCRICAO_INCONSISTENCIA")).toString(), longa);
        }
    }
}

TEST_P(ImportacaoRotasRegras, EachRoutersManifestRowHasItsOwnColumns) {
    // Vehicle 8's owner is registered as carrier 31.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, CPF_CNPJ) VALUES (62, '55666777000188')"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE) "
                       "VALUES (31, 62)"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FRO.PROPRIETARIO (CODIGO_PROPRIETARIO, DESCRICAO, CNPJ_CPF) "
                       "VALUES (71, 'TERCEIRO', '55666777000188')"));
    host().exec(QStringLiteral(
        "UPDATE ZORVA_FRO.EQUIPAMENTO SET CODIGO_PROPRIETARIO = 71 WHERE CODIGO_EQUIPAMENTO = 8"));
    struct Case {
        Roteirizador roteirizador;
        QVariant fretePadrao;
        const char* placa;
        const char* linha;
    };
    const Case cases[] = {
        {Roteirizador::PathFind, QVariant(), "ZZZ-9999", "PR|0|E|0|20|||5|"},
        {Roteirizador::Roadnet, QStringLiteral("2"), "ABC1234", "PR|1|E|2|20|7||0|"},
        {Roteirizador::Visilog, QVariant(), "DEF5678", "TE|0|||0|8|DEF5678||31"},
        {Roteirizador::Visilog, QStringLiteral("4"), "ZZZ9999", "TE|0||4|0|0|ZZZ9999||"},
    };
    for (const Case& c : cases) {
        auto lista = listaAberta(ImportacaoRotas::DestinoInconsistencias::Lista);
        ImportacaoRotas importacao(module().Database1, c.roteirizador, *lista,
                                   ImportacaoRotas::DestinoInconsistencias::Lista);
        importacao.gravaRetorno(1, QStringLiteral("rotas.txt"), c.fretePadrao);
        importacao.iniciaRomaneio(QString::fromLatin1(c.placa), 20, 5);
        EXPECT_EQ(linhas(QStringLiteral(
                             "SELECT TIPO_TRANSPORTE, EXPEDIDO, FRETE, CODIGO_MODALIDADE_FRETE, KM_FINAL, "
                             "CODIGO_VEICULO, PLACA_VEICULO, VALOR_PEDAGIO, SEQUENCIAL_TRANSPORTADORA "
                             "FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = %1")
                             .arg(importacao.romaneioAtual())),
                  QStringList{QString::fromLatin1(c.linha)})
            << c.placa;
    }
}

INSTANTIATE_FOR_BOTH_BACKENDS(ImportacaoRotasRegras);

/*
 * Imports small PathFind returns through processaRetorno and reads back the trip expense that the
 * toll leaves in LANCAMENTO_DESPESA and ITEM_LANCAMENTO_DESPESA. A test prepares the tables with
 * host().exec, calls importa with a toll and an expense type, then compares rows written as
 * pipe-separated text. A successful import ties orders 101 and 102 to a manifest, so a test that
 * imports again after one has to call liberaPedidos first. The failure cases instead compare a
 * snapshot of the tables from before the import with one from after it.
 */
#include "importacaopathfind.h"

#include "importacaotest.h"
#include "sessionservices.h"

#include <gtest/gtest.h>

// The toll of a PathFind route posted as a trip expense of its manifest.
class DespesaPedagio : public ImportacaoPor<ImportacaoPathFind> {
protected:
    // Builds one header and two stops, one for order 101 and one for 102. The 2 and the 140.5 of
    // the header come back as QUANTIDADE_ENTREGA and KM_FINAL of the posting. The result is above
    // 0 when the import goes through and 0 when it is refused. A tipoPedagio of 0 means that no
    // toll expense type is set.
    qint64 importa(const QString& pedagio, qint64 tipoPedagio = 40) {
        return novaImportacao(tipoPedagio)
            .processaRetorno(
                arquivo(arquivoTexto({
                    cabecalhoPathFind(QStringLiteral("ABC-1234"), 2, QStringLiteral("140.5"), pedagio),
                    paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("101")),
                    paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("2"), QStringLiteral("102")),
                })),
                1);
    }
    // The LEFT JOIN keeps a header that has no item visible, so a half-made posting cannot pass
    // for an empty list. Dates depend on the day of the run, so they are reduced to 'mesmo dia'
    // when they agree.
    QStringList lancamentos() {
        return linhas(QStringLiteral(
            "SELECT L.SEQUENCIAL_ROMANEIO, L.CODIGO_EQUIPAMENTO, L.CODIGO_PROPRIETARIO, "
            "L.QUANTIDADE_ENTREGA, "
            "L.KM_INICIAL, L.KM_FINAL, L.ID_CATEGORIA_VIAGEM, CASE WHEN L.DATA_VIAGEM = L.DATA_FINAL_VIAGEM "
            "THEN "
            "'mesmo dia' END, I.SEQUENCIAL_TIPO_DESPESA, I.VALOR_DESPESA, I.ID_GRUPO_DESPESA, I.ORIGEM, "
            "I.CODIGO_FORNECEDOR, I.SITUACAO_APROVACAO, I.USUARIO_CRIACAO, CASE WHEN I.DATA_OCORRENCIA = "
            "L.DATA_VIAGEM THEN 'mesmo dia' END FROM ZORVA_FRO.LANCAMENTO_DESPESA L "
            "LEFT JOIN ZORVA_FRO.ITEM_LANCAMENTO_DESPESA I ON I.SEQUENCIAL_CONTROLE = L.SEQUENCIAL_CONTROLE "
            "ORDER BY L.SEQUENCIAL_CONTROLE"));
    }
    // Lets the orders of the file be routed again.
    void liberaPedidos() {
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL "
                                   "WHERE SEQUENCIAL_PEDIDO IN (101, 102)"));
    }
};

// An expense type with 1 posts the item with situation P; 0 and NULL both post it with A. Each
// round starts without postings and with free orders, so exactly one row is expected.
TEST_P(DespesaPedagio, ThePostingNeedsApprovalOnlyWhenItsExpenseTypeSaysSo) {
    struct Case {
        // This is SQL text put unquoted into the UPDATE, so "NULL" becomes a real null and not a
        // string.
        const char* necessitaAprovacao;
        const char* situacao;
    };
    for (const Case c : {Case{"1", "P"}, Case{"0", "A"}, Case{"NULL", "A"}}) {
        host().exec(QStringLiteral("UPDATE ZORVA_FRO.TIPO_DESPESA SET NECESSITA_APROVACAO = %1")
                        .arg(QString::fromLatin1(c.necessitaAprovacao)));
        // The item refers to its header by SEQUENCIAL_CONTROLE, so items are deleted before
        // headers.
        host().exec(QStringLiteral("DELETE FROM ZORVA_FRO.ITEM_LANCAMENTO_DESPESA"));
        host().exec(QStringLiteral("DELETE FROM ZORVA_FRO.LANCAMENTO_DESPESA"));
        liberaPedidos();
        // The manifest number has to be known before the import. Reading the sequence uses up one
        // value, so the manifest gets the next one: if 10 is read here, the import draws 11.
        // Nothing else may draw from the sequence in between.
        const qint64 romaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
        ASSERT_GT(importa(QStringLiteral("37.8")), 0)
            << inconsistencias(*m_importacao).join(u'\n').toStdString();
        // The route gives the 2 deliveries and the distance from 0 to 140.5, the expense type is
        // the 40 passed by importa, and 37.8 is the toll. The last arg call fills %2 and %3
        // together, so a percent sign in the user name is not taken for a placeholder.
        EXPECT_EQ(lancamentos(),
                  QStringList{QStringLiteral("%1|7|70|2|0|140.5|5|mesmo dia|40|37.8|4|A|61|%2|%3|"
                                             "mesmo dia")
                                  .arg(romaneio)
                                  .arg(QString::fromLatin1(c.situacao), UsuarioBanco())})
            << c.necessitaAprovacao;
        // The trip date is the server's day at midnight, without the time of the import.
        EXPECT_EQ(linhas(QStringLiteral("SELECT CASE WHEN DATA_VIAGEM = %1 THEN 'hoje' END FROM "
                                        "ZORVA_FRO.LANCAMENTO_DESPESA")
                             .arg(u'\'' + DataHoraServidor().date().toString(Qt::ISODate) +
                                  QStringLiteral(" 00:00:00'"))),
                  QStringList{QStringLiteral("hoje")});
        // The toll is also kept on the manifest itself, apart from the expense posting.
        EXPECT_EQ(linhas(QStringLiteral(
                             "SELECT VALOR_PEDAGIO FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = %1")
                             .arg(romaneio)),
                  QStringList{QStringLiteral("37.8")});
    }
}

// The header is inserted under the manifest number that the import is about to draw, so the import
// meets an existing posting.
TEST_P(DespesaPedagio, AManifestThatAlreadyHasATripExpenseGetsItUpdated) {
    const qint64 romaneio = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")) + 1;
    // The seeded values differ from those of the route, so an updated column can be told from an
    // untouched one: equipment 1 becomes 7 and deliveries 9 become 2, while owner 99 and category
    // 9 stay.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, SEQUENCIAL_ROMANEIO, "
                       "CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, "
                       "DATA_VIAGEM, DATA_FINAL_VIAGEM, ID_CATEGORIA_VIAGEM) VALUES "
                       "(500, %1, 1, 99, 9, 3, 4, '2026-01-01 00:00:00', '2026-01-01 00:00:00', 9)")
            .arg(romaneio));
    ASSERT_GT(importa(QStringLiteral("10")), 0) << inconsistencias(*m_importacao).join(u'\n').toStdString();
    // Equipment, distances, final date and deliveries follow the route; the rest of the header stays.
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_CONTROLE, CODIGO_EQUIPAMENTO, CODIGO_PROPRIETARIO, "
                                    "QUANTIDADE_ENTREGA, KM_INICIAL, KM_FINAL, ID_CATEGORIA_VIAGEM, "
                                    "CASE WHEN DATA_FINAL_VIAGEM > DATA_VIAGEM THEN 'nova' END "
                                    "FROM ZORVA_FRO.LANCAMENTO_DESPESA")),
              QStringList{QStringLiteral("500|7|99|2|0|140.5|9|nova")});
    // The new item hangs on the existing header 500; no second header is created for it.
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_CONTROLE, VALOR_DESPESA FROM ZORVA_FRO.ITEM_LANCAMENTO_DESPESA")),
              QStringList{QStringLiteral("500|10")});
}

// A toll of 0 with type 40 and a toll of 25 with type 0 are both accepted imports that leave no
// header and no item.
TEST_P(DespesaPedagio, NoTollOrNoTollTypePostsNothing) {
    ASSERT_GT(importa(QStringLiteral("0")), 0);
    liberaPedidos();
    ASSERT_GT(importa(QStringLiteral("25"), 0), 0);
    EXPECT_TRUE(lancamentos().isEmpty());
    // The manifest keeps its toll even when no expense is posted, hence the 25 of the second
    // import. Manifest 900 does not come from these imports and is left out.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT VALOR_PEDAGIO FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900 "
                              "ORDER BY SEQUENCIAL_ROMANEIO")),
        (QStringList{QStringLiteral("0"), QStringLiteral("25")}));
}

TEST_P(DespesaPedagio, WhatStopsThePostingIsListedAndRollsTheImportBack) {
    // Makes the header insert collide with an existing key; the item then has no header to belong to.
    const auto chaveOcupada = [this] {
        host().exec(QStringLiteral(
                        "INSERT INTO ZORVA_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, SEQUENCIAL_ROMANEIO) "
                        "VALUES (%1, 1)")
                        .arg(proximoValor(QStringLiteral("ZORVA_FRO.SQ_LANCAMENTO_DESPESA")) + 1));
    };
    // An empty preparo selects chaveOcupada, whose key has to be computed when the case runs; an
    // empty desfaz deletes the header it inserted. errosDoBanco counts messages worded by the
    // database, which are checked only by their prefix because the text depends on the backend.
    struct Case {
        QString preparo;
        QString desfaz;
        QStringList lista;
        int errosDoBanco = 0;
    };
    const QString semCategoria =
        QStringLiteral("0|ABC-1234|Não foi configurado a Categoria de Viagem no Parametros "
                       "de Vendas.");
    const QString semFornecedor =
        QStringLiteral("0|ABC-1234|Não Existe nenhuma Fornecedor vinculados a Empresa.");
    const QString parametros =
        QStringLiteral("INSERT INTO ZORVA_VEN.PARAMETROS (CODIGO_EMPRESA, FRETE_PADRAO, "
                       "ID_CATEGORIA_VIAGEM) VALUES (1, '3', 5)");
    // A parameter row without a category and a missing parameter row give the same message.
    const Case cases[] = {
        {QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_CATEGORIA_VIAGEM = NULL"),
         QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET ID_CATEGORIA_VIAGEM = 5 WHERE CODIGO_EMPRESA = 1"),
         {semCategoria}},
        {QStringLiteral("DELETE FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = 1"),
         parametros,
         {semCategoria}},
        {QStringLiteral("DELETE FROM ZORVA_MAT.FORNECEDOR"),
         QStringLiteral("INSERT INTO ZORVA_MAT.FORNECEDOR (CODIGO_FORNECEDOR, ID_ENTIDADE) VALUES (61, 60)"),
         {semFornecedor}},
        // Both statements fail; the rest of the return is still read (PostgreSQL would otherwise refuse it).
        {QString(), QString(), {}, 2},
    };
    for (const Case& c : cases) {
        if (c.preparo.isEmpty())
            chaveOcupada();
        else
            host().exec(c.preparo);
        // Taken after the preparation, so the comparison below sees only what the import itself
        // changed.
        const QString antes = tabelas();
        dialogs().clearMessages();
        EXPECT_EQ(importa(QStringLiteral("12")), 0) << c.preparo.toStdString();
        const QStringList lista = inconsistencias(*m_importacao);
        // For the occupied key the sum is 0 fixed texts plus 2 database errors, one for the header
        // and one for the item.
        ASSERT_EQ(lista.size(), c.lista.size() + c.errosDoBanco) << lista.join(u'\n').toStdString();
        EXPECT_EQ(lista.mid(0, c.lista.size()), c.lista);
        for (const QString& erro : lista.mid(c.lista.size())) {
            EXPECT_TRUE(erro.startsWith(QStringLiteral("0|ABC-1234|"))) << erro.toStdString();
            // The prefix has 11 characters, so a size above 12 leaves at least two characters of
            // error text.
            EXPECT_GT(erro.size(), 12) << erro.toStdString();
        }
        EXPECT_EQ(tabelas(), antes) << c.preparo.toStdString();
        host().exec(c.desfaz.isEmpty() ? QStringLiteral("DELETE FROM ZORVA_FRO.LANCAMENTO_DESPESA")
                                       : c.desfaz);
    }
}

INSTANTIATE_FOR_BOTH_BACKENDS(DespesaPedagio);

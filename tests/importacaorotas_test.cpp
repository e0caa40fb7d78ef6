/*
 * Checks the rules that ImportacaoRotas applies for several routers, and the progress display of
 * the file importers. Two tests drive ImportacaoRotas directly, with no file to read: one records
 * an inconsistency for each destination, the other starts a manifest for each router and compares
 * the stored row. The last test runs the PathFind and Roadnet importers on real files and checks
 * the sequence of progress events. The fixture's seeded vehicles and orders supply the data for
 * all of them.
 */
#include "importacaorotas.h"

#include "importacaopathfind.h"
#include "importacaoroadnet.h"
#include "importacaotest.h"
#include "sessionservices.h"

#include <functional>
#include <gtest/gtest.h>

// The common rules seen from outside one router's file.
class ImportacaoRotasRegras : public ImportacaoTest {
protected:
    // The query depends on the destination, so the list must be opened with the same one that is
    // later given to ImportacaoRotas. The caller owns the list and declares it before the
    // importer, so it is destroyed after it.
    std::unique_ptr<RowCacheModel> listaAberta(ImportacaoRotas::DestinoInconsistencias destino) {
        auto lista = std::make_unique<RowCacheModel>(module().Database1);
        lista->setSql(ImportacaoRotas::sqlInconsistencias(destino));
        lista->open();
        return lista;
    }
};

TEST_P(ImportacaoRotasRegras, TheFileImportersListKeepTheFirst250CharactersTheServiceImportStoresAll) {
    // This makes 259 characters, 240 plus 19. The cut at 250 keeps "ção-e-mais" of the ending, and
    // the accented letters count as one character each, so a cut by UTF-8 bytes would give another
    // text.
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
            // Only reopening the list shows the stored row. It must find that one alone, not the
            // two older inconsistencies that the fixture puts in the same table.
            lista->open();
            ASSERT_EQ(lista->rowCount(), 1);
            EXPECT_EQ(lista->value(0, QStringLiteral("DESCRICAO_INCONSISTENCIA")).toString(), longa);
        }
    }
}

// The carrier is reached through the tax number: vehicle 8 belongs to owner 71, whose number is
// that of entity 62, which is carrier 31.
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
    // Every case passes distance 20 and toll 5, but each router keeps its own share. PathFind
    // stores both, Roadnet stores the distance with toll 0, and Visilog stores distance 0 and no
    // toll. With no default freight PathFind writes 0 and Visilog leaves the column blank. For an
    // unknown plate PathFind leaves the vehicle blank, while Visilog writes 0 and keeps the plate.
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
        // The return has to be recorded first, as it brings the default freight that the manifest
        // row then takes.
        importacao.gravaRetorno(1, QStringLiteral("rotas.txt"), c.fretePadrao);
        importacao.iniciaRomaneio(QString::fromLatin1(c.placa), 20, 5);
        // Earlier cases leave their manifests in the table, so the row is picked by the number of
        // the one just started.
        EXPECT_EQ(linhas(QStringLiteral(
                             "SELECT TIPO_TRANSPORTE, EXPEDIDO, FRETE, CODIGO_MODALIDADE_FRETE, KM_FINAL, "
                             "CODIGO_VEICULO, PLACA_VEICULO, VALOR_PEDAGIO, SEQUENCIAL_TRANSPORTADORA "
                             "FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = %1")
                             .arg(importacao.romaneioAtual())),
                  QStringList{QString::fromLatin1(c.linha)})
            << c.placa;
    }
}

// A file import shows its file's name and moves the bar, in hundredths of the file read, as each route
// starts; the panel is gone before the outcome is told.
TEST_P(ImportacaoRotasRegras, TheProgressBarFollowsTheReadingOfTheFile) {
    // Each file holds two routes. In PathFind a second header starts a new one even with the same
    // plate and number, while in Roadnet the route number changes from 1 to 2.
    const QByteArray pathFind = arquivoTexto(
        {cabecalhoPathFind(QStringLiteral("ABC-1234"), 1, QStringLiteral("10"), QStringLiteral("0")),
         paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("101")),
         cabecalhoPathFind(QStringLiteral("ABC-1234"), 1, QStringLiteral("10"), QStringLiteral("0")),
         paradaPathFind(QStringLiteral("ABC-1234"), QStringLiteral("1"), QStringLiteral("102"))});
    const QByteArray roadnet = arquivoTexto(
        {QStringLiteral("ABC-1234;10;1;2026-12-01;101;1"), QStringLiteral("DEF5678;10;1;2026-12-01;102;2")});
    const struct {
        const char* roteirizador;
        std::function<qint64(const QString&)> importa;
    } casos[] = {
        {"PathFind",
         [&](const QString& caminho) {
             return ImportacaoPathFind(module().Database1, dialogs(), progresso(), parametros())
                 .processaRetorno(caminho, 1);
         }},
        {"Roadnet",
         [&](const QString& caminho) {
             return ImportacaoRoadnet(module().Database1, dialogs(), progresso(), parametros())
                 .processaRetorno(caminho, 1);
         }},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.roteirizador);
        const QString nome = QStringLiteral("%1.txt").arg(QString::fromLatin1(caso.roteirizador));
        const QString caminho =
            arquivo(caso.roteirizador == QLatin1String("PathFind") ? pathFind : roadnet, nome);
        // The recorder is shared by both rounds, so the events of the first must go before the
        // second is counted.
        progresso().events.clear();
        dialogs().clearMessages();
        ASSERT_GT(caso.importa(caminho), 0) << dialogs().texts().join(u'\n').toStdString();
        const QStringList eventos = progresso().events;
        ASSERT_GE(eventos.size(), 6) << eventos.join(u' ').toStdString();
        // The bar is set back to 0 and labelled before it is shown, so nothing left from an
        // earlier run can appear. The label has the bare file name, not the full path.
        EXPECT_EQ(eventos.mid(0, 5),
                  (QStringList{
                      QStringLiteral("pos 0"), QStringLiteral("label Importando o arquivo %1...").arg(nome),
                      QStringLiteral("show"), QStringLiteral("refresh"), QStringLiteral("max 100")}));
        EXPECT_EQ(eventos.last(), QStringLiteral("hide"));
        // One step for each of the two routes, further into the file each time.
        QList<int> posicoes;
        // The first five events are skipped because the opening "pos 0" is a reset and not a step.
        for (const QString& evento : eventos.mid(5))
            if (evento.startsWith(QLatin1String("pos ")))
                posicoes << evento.mid(4).toInt();
        ASSERT_EQ(posicoes.size(), 2) << eventos.join(u' ').toStdString();
        EXPECT_LT(0, posicoes[0]);
        EXPECT_LT(posicoes[0], posicoes[1]);
        EXPECT_LE(posicoes[1], 100);
        EXPECT_EQ(eventos.mid(5).count(QStringLiteral("refresh")), 2);
        // Both importers use orders 101 and 102, so they are unlinked here for the second one to
        // find them as the first did.
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL "
                                   "WHERE SEQUENCIAL_PEDIDO IN (101, 102)"));
    }
}

INSTANTIATE_FOR_BOTH_BACKENDS(ImportacaoRotasRegras);

/*
 * Checks the returns written from a plan in the PathFind, Roadnet and Visilog formats, in two
 * stages. The first tests use a small plan built by hand and compare exact bytes, error messages
 * and file names, without a database. The later ones make a real plan with planejaRotas, write it
 * in one format, hand it to the importer of that format and read the database back. There,
 * esperado() derives the rows from the plan and importado() reads them in the same shape, so a
 * test only states which columns its format fills.
 */
#include "falhasimulador.h"
#include "importacaopathfind.h"
#include "importacaoroadnet.h"
#include "importacaotest.h"
#include "importacaovisilog.h"
#include "pedidorecebido.h"
#include "planejamento.h"
#include "retornosimulado.h"
#include "testhelpers.h"

#include <QDir>
#include <QHash>
#include <QSet>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Sets just the fields the file tests need; weight, neighbourhood and postal code keep their
// defaults. The coordinates matter because the PathFind polyline is encoded from them.
PedidoRecebido pedido(const QString& numero, const QString& nomeCliente, double latitude, double longitude) {
    PedidoRecebido recebido;
    recebido.pedido = numero;
    recebido.nomeCliente = nomeCliente;
    recebido.cidade = QStringLiteral("Cuiabá");
    recebido.latitude = latitude;
    recebido.longitude = longitude;
    return recebido;
}

// One route of three stops on the points of the well-known polyline example.
PlanoRotas planoPequeno() {
    // Filled in by hand instead of planned, so that the expected bytes depend on the writers alone
    // and not on how routes are chosen. The values need not agree with each other: three stops of
    // 10 km stand beside a route of 56.7 km.
    RotaPlanejada rota;
    rota.codigo = QStringLiteral("7");
    rota.veiculo = {
        .placa = QStringLiteral("DEF5678"), .capacidadeKg = 3500, .descricao = QStringLiteral("VUC")};
    rota.pesoKg = 1234.5;
    rota.distanciaKm = 56.7;
    rota.pedagio = 8.9;
    rota.saida = QDate(2026, 12, 16);
    // The names exercise the name column: accents that need windows-1252, a name longer than the
    // column, and a dash, a line break and a double blank that must not spoil the line.
    const PedidoRecebido pedidos[] = {
        pedido("101", QStringLiteral("Açougue São João"), 38.5, -120.2),
        pedido("102", QStringLiteral("Mercado Polyana e Filhos Ltda"), 40.7, -120.95),
        pedido("103", QStringLiteral("Bar –\r\ndo  Zé"), 43.252, -126.453)};
    // Delivery counts up while loading counts down, since the last stop loads first: the stops get
    // delivery 1, 2, 3 and loading 3, 2, 1.
    for (int i = 0; i < 3; ++i)
        rota.paradas.append(
            {.pedido = pedidos[i], .sequenciaEntrega = i + 1, .ordemCarregamento = 3 - i, .distanciaKm = 10});
    PlanoRotas plano;
    plano.rotas.append(rota);
    return plano;
}

} // namespace

TEST(RetornoSimulado, PlatesAreWrittenSoThatEveryImporterFindsTheVehicle) {
    // Three letters and four digits written together get a hyphen, after blanks around them are
    // dropped and letters made capitals. A plate that already has a blank or a hyphen inside keeps
    // it, and other patterns, such as ABC1D23, stay as they are.
    const std::pair<const char*, const char*> casos[] = {
        {"ABC1234", "ABC-1234"},  {" abc1234 ", "ABC-1234"}, {"DEF 5678", "DEF 5678"},
        {"DEF-5678", "DEF-5678"}, {"ABC1D23", "ABC1D23"},    {"AB12345", "AB12345"},
    };
    for (const auto& [placa, escrita] : casos)
        EXPECT_EQ(placaRoteirizador(QString::fromLatin1(placa)), QString::fromLatin1(escrita)) << placa;
}

// Columns at their places, windows-1252, CR LF, a name on one line; the polyline of the stops after its
// acute accent.
TEST(RetornoSimulado, PathFindFileHasTheRoutersColumns) {
    // In the header the plate takes 8 positions and the route code follows at once, so "DEF-56787"
    // is plate DEF-5678 and route 7. Names are cut at 20 characters ("MERCADO POLYANA E FI"), and
    // a line break or a double blank becomes one blank. When editing, note that a hex escape also
    // swallows following digits and letters A to F; those need a split literal.
    const QByteArray esperado =
        "HEADER DEF-56787         3 SAIDA 16/12/2026 PESO 1234.5 KG                     56.7   8.90\r\n"
        "POLY\xB4_p~iF~ps|U_ulLnnqC_mqNvxq`@\r\n"
        "7      DEF-5678   3  1 A\xC7OUGUE S\xC3O JO\xC3O                101\r\n"
        "7      DEF-5678   2  2 MERCADO POLYANA E FI            102\r\n"
        "7      DEF-5678   1  3 BAR ? DO Z\xC9                     103\r\n";
    EXPECT_EQ(retornoPathFind(planoPequeno()), esperado);
    // Pins the header's length: the first CR comes after exactly 90 characters, which is easier to
    // read in a failure than a shifted column.
    EXPECT_EQ(retornoPathFind(planoPequeno()).indexOf('\r'), 90);
}

TEST(RetornoSimulado, RoadnetFileHasOneLinePerDeliveryInDeliveryOrder) {
    // The fields are plate, km with a decimal comma, loading order, ISO date, order and route
    // code. Lines follow the delivery, so the loading order runs 3, 2, 1.
    EXPECT_EQ(retornoRoadnet(planoPequeno()), QByteArray("DEF-5678;56,7;3;2026-12-16;101;7\r\n"
                                                         "DEF-5678;56,7;2;2026-12-16;102;7\r\n"
                                                         "DEF-5678;56,7;1;2026-12-16;103;7\r\n"));
    // A plan without routes is not an error: Roadnet gives no bytes at all, and Visilog gives an
    // empty JSON array.
    EXPECT_TRUE(retornoRoadnet({}).isEmpty());
    EXPECT_EQ(rotasVisilog({}), QStringLiteral("[]"));
}

// What a router cannot write in its own file is refused, naming the route and the value.
TEST(RetornoSimulado, ValuesThatDoNotFitTheFileAreRefused) {
    // Each call changes a fresh copy of the small plan, so a case has a single wrong value. The
    // message comes back as text, or a marker when nothing was thrown; an exception of another
    // type is not caught and fails the test.
    const auto erro = [](const std::function<void(PlanoRotas&)>& muda, bool roadnet = false) {
        PlanoRotas plano = planoPequeno();
        muda(plano);
        try {
            roadnet ? retornoRoadnet(plano) : retornoPathFind(plano);
        } catch (const FalhaSimulador& falha) {
            return QString::fromUtf8(falha.what());
        }
        return QStringLiteral("<sem erro>");
    };
    // Ten characters against the 8 of the plate column. Cutting the plate would name another
    // vehicle, so it is refused, unlike a long customer name.
    EXPECT_EQ(erro([](PlanoRotas& p) { p.rotas[0].veiculo.placa = QStringLiteral("ABCD-12345"); }),
              QStringLiteral("Rota 7: a placa \"ABCD-12345\" não cabe em 8 posições do arquivo de retorno."));
    // Sixteen digits, one more than the column holds.
    EXPECT_EQ(
        erro([](PlanoRotas& p) { p.rotas[0].paradas[1].pedido.pedido = QStringLiteral("1234567890123456"); }),
        QStringLiteral(
            "Rota 7: o pedido \"1234567890123456\" não cabe em 15 posições do arquivo de retorno."));
    EXPECT_EQ(
        erro([](PlanoRotas& p) {
            // 100 is the first count with three digits; 99 would still fit in two positions.
            while (p.rotas[0].paradas.size() < 100)
                p.rotas[0].paradas.append(p.rotas[0].paradas[0]);
        }),
        QStringLiteral("Rota 7: o número de entregas \"100\" não cabe em 2 posições do arquivo de retorno."));
    // A default QDate is invalid, so there is no date to write. This case goes through the Roadnet
    // writer.
    EXPECT_EQ(erro([](PlanoRotas& p) { p.rotas[0].saida = QDate(); }, true),
              QStringLiteral("Rota 7: sem data de saída."));
}

// A return never replaces a file already in the folder: the next free name gets a number.
TEST(RetornoSimulado, ReturnsAreWrittenBesideEarlierOnes) {
    QTemporaryDir pasta;
    // The number goes before the extension and counts up past names already taken: none, then _1,
    // then _2.
    const QString primeiro = gravaRetorno("um", pasta.path(), QStringLiteral("RETORNO_PATHFIND.txt"));
    const QString segundo = gravaRetorno("dois", pasta.path(), QStringLiteral("RETORNO_PATHFIND.txt"));
    const QString terceiro = gravaRetorno("tres", pasta.path(), QStringLiteral("RETORNO_PATHFIND.txt"));
    // Without its extension this is a different name, so it is still free in spite of the three
    // .txt files.
    const QString semExtensao = gravaRetorno("quatro", pasta.path(), QStringLiteral("RETORNO_PATHFIND"));
    EXPECT_EQ(primeiro, pasta.filePath(QStringLiteral("RETORNO_PATHFIND.txt")));
    EXPECT_EQ(segundo, pasta.filePath(QStringLiteral("RETORNO_PATHFIND_1.txt")));
    EXPECT_EQ(terceiro, pasta.filePath(QStringLiteral("RETORNO_PATHFIND_2.txt")));
    EXPECT_EQ(semExtensao, pasta.filePath(QStringLiteral("RETORNO_PATHFIND")));
    // Read after the later writes, to show that the earlier files kept their contents.
    EXPECT_EQ(contentOf(primeiro), QByteArray("um"));
    EXPECT_EQ(contentOf(segundo), QByteArray("dois"));
    EXPECT_EQ(contentOf(terceiro), QByteArray("tres"));
    EXPECT_EQ(gravaRetorno("cinco", pasta.path(), QStringLiteral("RETORNO_PATHFIND")),
              pasta.filePath(QStringLiteral("RETORNO_PATHFIND_1")));
    // The folder must exist already: a missing one raises the error instead of being created.
    EXPECT_THROW(gravaRetorno("x", pasta.filePath(QStringLiteral("nao-existe")), QStringLiteral("R.txt")),
                 FalhaSimulador);
    // Three .txt files and two without extension; the refused write left nothing here.
    EXPECT_EQ(QDir(pasta.path()).entryList(QDir::Files).size(), 5);
}

namespace {

// The orders 101 to 106 of the import fixture's company, in three cities, planned with its two vehicles
// as the remittance spells them ("DEF 5678" loses its blank there). Cuiabá goes on the smaller vehicle;
// Rondonópolis takes the larger one, which then makes a second trip to Várzea Grande.
class RetornoImportado : public ImportacaoTest {
protected:
    // Cuiabá's 400 + 300 + 250 = 950 kg fit the 1000 kg vehicle. Rondonópolis, planned next, finds
    // only the 3000 kg one free. Várzea Grande's 900 + 700 = 1600 kg are too much for the small
    // vehicle, so the large one goes again.
    PlanoRotas planeja() {
        const auto recebido = [](const char* numero, const char* cidade, const char* bairro, double pesoKg,
                                 double latitude, double longitude) {
            return pedidoRecebido(QString::fromLatin1(numero), QString::fromUtf8(cidade),
                                  QString::fromUtf8(bairro), pesoKg, latitude, longitude);
        };
        OpcoesPlanejamento opcoes;
        opcoes.saida = QDate(2026, 12, 16);
        const PlanoRotas plano =
            planejaRotas({recebido("101", "Cuiabá", "Centro", 400, -15.5960, -56.0970),
                          recebido("102", "Cuiabá", "Centro", 300, -15.6100, -56.0800),
                          recebido("103", "Cuiabá", "Porto", 250, -15.6150, -56.1100),
                          recebido("104", "Várzea Grande", "Centro", 900, -15.6458, -56.1325),
                          recebido("105", "Várzea Grande", "Cristo Rei", 700, -15.6600, -56.1200),
                          recebido("106", "Rondonópolis", "Centro", 500, -16.4673, -54.6372)},
                         {{.placa = QStringLiteral("ABC-1234"), .capacidadeKg = 3000, .descricao = {}},
                          {.placa = QStringLiteral("DEF5678"), .capacidadeKg = 1000, .descricao = {}}},
                         opcoes);
        QStringList placas;
        for (const RotaPlanejada& rota : plano.rotas)
            placas << rota.veiculo.placa;
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // be used in a function that returns one.
        EXPECT_EQ(placas, (QStringList{"DEF5678", "ABC-1234", "ABC-1234"}));
        return plano;
    }

    // What the import must have written for each planned order: "order|vehicle|return-order loading
    // order|order's loading order|delivery sequence|manifest km|manifest toll", by order.
    // The manifest's toll: the route's, 0, or not written at all.
    enum class Pedagio { DaRota, Zero, Nenhum };
    // The defaults describe an import that writes neither sequence on the order and leaves km and
    // toll at 0. An unset sequence is expected as NULL, shown as an empty field, while an unset km
    // is expected as the number 0.
    struct Colunas {
        bool ordemNoPedido = false;
        bool sequenciaEntrega = false;
        bool km = false;
        Pedagio pedagio = Pedagio::Zero;
    };
    static QStringList esperado(const PlanoRotas& plano, Colunas colunas) {
        QStringList linhas;
        for (const RotaPlanejada& rota : plano.rotas) {
            for (const ParadaPlanejada& parada : rota.paradas)
                linhas << QStringLiteral("%1|%2|%3|%4|%5|%6|%7")
                              .arg(parada.pedido.pedido,
                                   rota.veiculo.placa == QLatin1String("ABC-1234") ? QStringLiteral("7")
                                                                                   : QStringLiteral("8"),
                                   QString::number(parada.ordemCarregamento),
                                   colunas.ordemNoPedido ? QString::number(parada.ordemCarregamento)
                                                         : QString(),
                                   colunas.sequenciaEntrega ? QString::number(parada.sequenciaEntrega)
                                                            : QString(),
                                   QString::number(colunas.km ? rota.distanciaKm : 0),
                                   colunas.pedagio == Pedagio::Nenhum
                                       ? QString()
                                       : QString::number(colunas.pedagio == Pedagio::DaRota ? rota.pedagio
                                                                                            : 0));
        }
        linhas.sort();
        return linhas;
    }

    // What the import wrote, in the same shape; and each route's orders on a manifest of their own.
    QStringList importado(qint64 idRetorno, const PlanoRotas& plano) {
        QSqlQuery consulta(db());
        consulta.prepare(QStringLiteral(
            "SELECT p.SEQUENCIAL_PEDIDO, r.CODIGO_VEICULO, rp.ORDEM_CARREGAMENTO, p.ORDEM_CARREGAMENTO, "
            "p.SEQUENCIA_ENTREGA, r.KM_FINAL, r.VALOR_PEDAGIO, r.SEQUENCIAL_ROMANEIO "
            "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp "
            "JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO "
            "JOIN ZORVA_VEN.ROMANEIO r ON r.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO "
            "WHERE rp.ID_RETORNO_ROTEIRIZADOR = :ID ORDER BY p.SEQUENCIAL_PEDIDO"));
        consulta.bindValue(QStringLiteral(":ID"), idRetorno);
        EXPECT_TRUE(consulta.exec());
        // Keeps NULL apart from zero: NULL gives an empty field and 0 gives "0", the difference
        // between Pedagio::Nenhum and Pedagio::Zero. Going through double also makes "3" and
        // "3.00" equal.
        const auto numero = [](const QVariant& valor) {
            return valor.isNull() ? QString() : QString::number(valor.toDouble());
        };
        QStringList linhas;
        QHash<QString, qint64> romaneios;
        while (consulta.next()) {
            linhas << QStringList{consulta.value(0).toString(), numero(consulta.value(1)),
                                  numero(consulta.value(2)),    numero(consulta.value(3)),
                                  numero(consulta.value(4)),    numero(consulta.value(5)),
                                  numero(consulta.value(6))}
                          .join(u'|');
            romaneios.insert(consulta.value(0).toString(), consulta.value(7).toLongLong());
        }
        // Each route must have one manifest, and the manifests together must be as many as the
        // routes. This catches an import that joins the two trips of ABC-1234 because the plate is
        // the same. An order that was not imported counts as manifest 0.
        QSet<qint64> distintos;
        for (const RotaPlanejada& rota : plano.rotas) {
            QSet<qint64> daRota;
            for (const ParadaPlanejada& parada : rota.paradas)
                daRota.insert(romaneios.value(parada.pedido.pedido));
            EXPECT_EQ(daRota.size(), 1) << rota.codigo.toStdString();
            distintos.unite(daRota);
        }
        EXPECT_EQ(distintos.size(), plano.rotas.size());
        linhas.sort();
        return linhas;
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(RetornoImportado);

const QString sucesso = QStringLiteral("Arquivo importado com sucesso!");

} // namespace

// The toll of the route out of town is posted too; the final sequence puts the first delivery first.
TEST_P(RetornoImportado, PathFindImportsThePlan) {
    const PlanoRotas plano = planeja();
    ImportacaoPathFind importacao(module().Database1, dialogs(), progresso(), parametros());
    importacao.idTipoDespesaPedagio = 40;
    const qint64 id = importacao.processaRetorno(arquivo(retornoPathFind(plano)), 1);
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString()
                     << inconsistencias(importacao).join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    // PathFind fills the delivery sequence, the km and the route's toll; the loading order stays
    // on the return's own row and is NULL on the order.
    EXPECT_EQ(importado(id, plano),
              esperado(plano, {.sequenciaEntrega = true, .km = true, .pedagio = Pedagio::DaRota}));
    // Makes sure the toll comparison above is not just 0 against 0. Route 1 is Rondonópolis, the
    // only one far enough to pay, hence the single expense below.
    EXPECT_GT(plano.rotas[1].pedagio, 0);
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FRO.LANCAMENTO_DESPESA")), QStringList{"1"});
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ROMANEIO WHERE POLYLINE_ROTEIRIZADOR <> ''")),
        QStringList{"3"});
}

TEST_P(RetornoImportado, RoadnetImportsThePlan) {
    const PlanoRotas plano = planeja();
    ImportacaoRoadnet importacao(module().Database1, dialogs(), progresso(), parametros());
    importacao.idTipoDespesaPedagio = 40;
    const qint64 id = importacao.processaRetorno(arquivo(retornoRoadnet(plano)), 1);
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString()
                     << inconsistencias(importacao).join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    // The Roadnet line has no toll field, so the manifest's toll is 0 even for Rondonópolis. The
    // loading order is written on the order too, and the delivery sequence stays NULL.
    EXPECT_EQ(importado(id, plano), esperado(plano, {.ordemNoPedido = true, .km = true}));
}

TEST_P(RetornoImportado, VisilogImportsThePlan) {
    const PlanoRotas plano = planeja();
    ImportacaoVisilog importacao(module().Database1, dialogs(), progresso(), parametros());
    // The Visilog routes are JSON text and go to the importer directly, not through a file as in
    // the other two tests.
    const qint64 id = importacao.processaRetorno(rotasVisilog(plano), 1);
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString()
                     << inconsistencias(importacao).join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    // Here the km stays 0 and the toll is NULL, although the plan has values for both.
    EXPECT_EQ(importado(id, plano), esperado(plano, {.ordemNoPedido = true, .pedagio = Pedagio::Nenhum}));
}

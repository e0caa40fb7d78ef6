#include "pedidorecebido.h"
#include "planejamento.h"

#include <QHash>
#include <QSet>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace {

VeiculoRoteirizavel veiculo(const QString& placa, double capacidadeKg) {
    return {.placa = placa, .capacidadeKg = capacidadeKg, .descricao = QStringLiteral("Baú")};
}

OpcoesPlanejamento opcoes() {
    OpcoesPlanejamento o;
    o.saida = QDate(2026, 12, 16);
    return o;
}

// Each route as "plate: order order ..." in delivery order.
QStringList resumo(const PlanoRotas& plano) {
    QStringList linhas;
    for (const RotaPlanejada& rota : plano.rotas) {
        QStringList pedidos;
        for (const ParadaPlanejada& parada : rota.paradas)
            pedidos << parada.pedido.pedido;
        linhas << rota.veiculo.placa + QStringLiteral(": ") + pedidos.join(u' ');
    }
    return linhas;
}

QStringList naoAtendidos(const PlanoRotas& plano) {
    QStringList pedidos;
    for (const PedidoRecebido& recebido : plano.naoAtendidos)
        pedidos << recebido.pedido;
    return pedidos;
}

// Orders spread over four cities and their neighbourhoods, with and without coordinates, from a seed.
QList<PedidoRecebido> pedidosSorteados(unsigned semente, int quantos) {
    struct Cidade {
        const char* nome;
        double latitude;
        double longitude;
        const char* cep;
    };
    const Cidade cidades[] = {{"Cuiabá", -15.6014, -56.0979, "78005"},
                              {"Várzea Grande", -15.6458, -56.1325, "78110"},
                              {"Rondonópolis", -16.4673, -54.6372, "78700"},
                              {"Sinop", -11.8604, -55.5091, "78550"}};
    const char* const bairros[] = {"Centro", "Boa Esperança", "Jardim Itália", "Porto"};
    std::mt19937 sorteio(semente);
    const auto entre = [&](int minimo, int maximo) {
        return std::uniform_int_distribution<int>(minimo, maximo)(sorteio);
    };
    QList<PedidoRecebido> pedidos;
    for (int i = 0; i < quantos; ++i) {
        const Cidade& cidade = cidades[entre(0, 3)];
        const bool temCoordenadas = entre(0, 3) > 0;
        pedidos << pedidoRecebido(
            QString::number(1000 + i), QString::fromUtf8(cidade.nome),
            QString::fromUtf8(bairros[entre(0, 3)]), entre(5, 1200),
            temCoordenadas ? std::optional(cidade.latitude + entre(-400, 400) / 10000.0) : std::nullopt,
            temCoordenadas ? std::optional(cidade.longitude + entre(-400, 400) / 10000.0) : std::nullopt,
            QString::fromLatin1(cidade.cep) + QString::number(entre(100, 999)));
    }
    return pedidos;
}

} // namespace

// Whatever the orders and the fleet: every order is planned once or left out for its weight, no route
// carries more than its vehicle, a route stays in one city, deliveries count from 1 and the last stop
// loads first. Replaying the plan route by route, each route takes the smallest free vehicle that carries
// it, and a vehicle goes again only when no free one carries the route.
TEST(PlanejaRotas, PlansEveryOrderOnceWithinTheVehicleAndTheCity) {
    const struct {
        unsigned semente;
        int pedidos;
        QList<VeiculoRoteirizavel> frota;
    } casos[] = {
        {1,
         40,
         {veiculo("AAA1111", 650), veiculo("BBB2222", 3500), veiculo("CCC3333", 6000),
          veiculo("DDD4444", 3500), veiculo("EEE5555", 12000), veiculo("FFF6666", 650),
          veiculo("GGG7777", 6000), veiculo("HHH8888", 27000)}},
        {2, 60, {veiculo("AAA1111", 1000), veiculo("BBB2222", 1500)}},
        {3, 25, {veiculo("AAA1111", 800)}},
        {4,
         120,
         {veiculo("AAA1111", 30000), veiculo("BBB2222", 30000), veiculo("CCC3333", 30000),
          veiculo("DDD4444", 30000), veiculo("EEE5555", 30000)}},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.semente);
        const QList<PedidoRecebido> pedidos = pedidosSorteados(caso.semente, caso.pedidos);
        OpcoesPlanejamento o = opcoes();
        // Few stops per route, so that the large fleet splits its cities too.
        o.maximoParadas = 12;
        const PlanoRotas plano = planejaRotas(pedidos, caso.frota, o);

        double maiorCapacidade = 0;
        for (const VeiculoRoteirizavel& v : caso.frota)
            maiorCapacidade = std::max(maiorCapacidade, v.capacidadeKg);
        QHash<QString, int> vezes;
        for (const PedidoRecebido& recebido : plano.naoAtendidos) {
            ++vezes[recebido.pedido];
            EXPECT_GT(recebido.pesoKg, maiorCapacidade) << recebido.pedido.toStdString();
        }
        QSet<QString> usados;
        QSet<QString> codigos;
        for (const RotaPlanejada& rota : plano.rotas) {
            SCOPED_TRACE(rota.codigo.toStdString());
            EXPECT_FALSE(codigos.contains(rota.codigo));
            codigos.insert(rota.codigo);
            ASSERT_FALSE(rota.paradas.isEmpty());
            EXPECT_LE(rota.paradas.size(), 12);
            double pesoKg = 0;
            QSet<QString> cidadesDaRota;
            for (int i = 0; i < rota.paradas.size(); ++i) {
                const ParadaPlanejada& parada = rota.paradas[i];
                ++vezes[parada.pedido.pedido];
                pesoKg += parada.pedido.pesoKg;
                cidadesDaRota.insert(parada.pedido.cidade);
                EXPECT_EQ(parada.sequenciaEntrega, i + 1);
                EXPECT_EQ(parada.ordemCarregamento, rota.paradas.size() - i);
            }
            EXPECT_DOUBLE_EQ(rota.pesoKg, pesoKg);
            EXPECT_LE(rota.pesoKg, rota.veiculo.capacidadeKg);
            EXPECT_EQ(cidadesDaRota.size(), 1);
            EXPECT_EQ(rota.saida, QDate(2026, 12, 16));
            EXPECT_GT(rota.distanciaKm, 0);
            const bool outraViagem = usados.contains(rota.veiculo.placa);
            for (const VeiculoRoteirizavel& livre : caso.frota) {
                if (usados.contains(livre.placa) || livre.capacidadeKg < rota.pesoKg)
                    continue;
                EXPECT_FALSE(outraViagem) << livre.placa.toStdString() << " was free";
                EXPECT_LE(rota.veiculo.capacidadeKg, livre.capacidadeKg) << livre.placa.toStdString();
            }
            usados.insert(rota.veiculo.placa);
        }
        EXPECT_EQ(vezes.size(), pedidos.size());
        for (auto vez = vezes.cbegin(); vez != vezes.cend(); ++vez)
            EXPECT_EQ(vez.value(), 1) << vez.key().toStdString();
    }
}

// A group goes on the smallest free vehicle that carries it; a city too heavy for the largest free
// vehicle is cut between neighbourhoods before a neighbourhood is cut between routes.
TEST(PlanejaRotas, ChoosesTheSmallestVehicleAndKeepsNeighbourhoodsTogether) {
    const QList<VeiculoRoteirizavel> frota = {veiculo("GRANDE1", 6000), veiculo("MEDIO01", 3500),
                                              veiculo("PEQUENO", 650), veiculo("MEDIO02", 3500)};
    const struct {
        const char* nome;
        QList<PedidoRecebido> pedidos;
        QStringList rotas;
    } casos[] = {
        {"fits the smallest",
         {pedidoRecebido("1", "Cuiabá", "Centro", 300), pedidoRecebido("2", "Cuiabá", "Porto", 350)},
         {"PEQUENO: 1 2"}},
        {"just over the smallest",
         {pedidoRecebido("1", "Cuiabá", "Centro", 300), pedidoRecebido("2", "Cuiabá", "Porto", 351)},
         {"MEDIO01: 1 2"}},
        {"one route per city, in the order of the cities",
         {pedidoRecebido("1", "Várzea Grande", "Centro", 100), pedidoRecebido("2", "Cuiabá", "Centro", 100),
          pedidoRecebido("3", "cuiaba", "CENTRO", 100)},
         {"PEQUENO: 2 3", "MEDIO01: 1"}},
        // Alvorada and Bosque fill the largest vehicle; Centro, too heavy for any vehicle still free, is
        // cut between the two medium ones.
        {"split between neighbourhoods",
         {pedidoRecebido("1", "Cuiabá", "Alvorada", 3000), pedidoRecebido("2", "Cuiabá", "Bosque", 3000),
          pedidoRecebido("3", "Cuiabá", "Centro", 2000), pedidoRecebido("4", "Cuiabá", "Centro", 3000)},
         {"GRANDE1: 1 2", "MEDIO01: 3", "MEDIO02: 4"}},
        // A neighbourhood heavier than the largest vehicle is cut order by order; what is left of it
        // shares a vehicle with the next neighbourhood.
        {"a neighbourhood too heavy for one vehicle",
         {pedidoRecebido("1", "Cuiabá", "Centro", 2500), pedidoRecebido("2", "Cuiabá", "Centro", 2500),
          pedidoRecebido("3", "Cuiabá", "Centro", 2500), pedidoRecebido("4", "Cuiabá", "Porto", 500)},
         {"GRANDE1: 1 2", "MEDIO01: 3 4"}},
    };
    for (const auto& caso : casos) {
        const PlanoRotas plano = planejaRotas(caso.pedidos, frota, opcoes());
        EXPECT_EQ(resumo(plano), caso.rotas) << caso.nome;
        EXPECT_TRUE(plano.naoAtendidos.isEmpty()) << caso.nome;
    }
}

// When no free vehicle carries a group, the smallest vehicle of the fleet that does makes another trip;
// an order no vehicle carries is left out, as is every order of a plan without fleet.
TEST(PlanejaRotas, ReusesAVehicleOnlyWhenTheFleetRunsOutAndLeavesOutWhatNoneCarries) {
    const QList<VeiculoRoteirizavel> frota = {veiculo("GRANDE1", 1000), veiculo("PEQUENO", 500)};
    const PlanoRotas plano = planejaRotas(
        {pedidoRecebido("1", "Cuiabá", "Centro", 900), pedidoRecebido("2", "Sinop", "Centro", 400),
         pedidoRecebido("3", "Sinop", "Centro", 1000.5), pedidoRecebido("4", "Várzea Grande", "Centro", 450),
         pedidoRecebido("5", "Rondonópolis", "Centro", 800)},
        frota, opcoes());
    EXPECT_EQ(resumo(plano), (QStringList{"GRANDE1: 1", "GRANDE1: 5", "PEQUENO: 2", "PEQUENO: 4"}));
    EXPECT_EQ(naoAtendidos(plano), QStringList{"3"});
    const PlanoRotas semFrota = planejaRotas({pedidoRecebido("1", "Cuiabá", "Centro", 0)}, {}, opcoes());
    EXPECT_TRUE(semFrota.rotas.isEmpty());
    EXPECT_EQ(naoAtendidos(semFrota), QStringList{"1"});
    // A vehicle without capacity carries nothing.
    EXPECT_EQ(naoAtendidos(planejaRotas({pedidoRecebido("1", "Cuiabá", "Centro", 1)}, {veiculo("VAZIO01", 0)},
                                        opcoes())),
              QStringList{"1"});
}

// From the depot in Cuiabá, four customers on one parallel: the nearest first, then the nearest to it.
// Distances are the straight line times 1.3 (about 107.2 km per degree of longitude there).
TEST(PlanejaRotas, WalksToTheNearestStopAndLoadsTheLastStopFirst) {
    const double latitude = -15.6014;
    const PlanoRotas plano = planejaRotas({pedidoRecebido("1", "Cuiabá", "A", 10, latitude, -56.00),
                                           pedidoRecebido("2", "Cuiabá", "A", 10, latitude, -56.05),
                                           pedidoRecebido("3", "Cuiabá", "A", 10, latitude, -55.90),
                                           pedidoRecebido("4", "Cuiabá", "A", 10, latitude, -56.20)},
                                          {veiculo("AAA1111", 100)}, opcoes());
    ASSERT_EQ(resumo(plano), QStringList{"AAA1111: 2 1 3 4"});
    const RotaPlanejada& rota = plano.rotas[0];
    const double esperadoKm[] = {0.0479 * 107.2 * 1.3, 0.05 * 107.2 * 1.3, 0.10 * 107.2 * 1.3,
                                 0.30 * 107.2 * 1.3};
    double totalKm = 0.1021 * 107.2 * 1.3;
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rota.paradas[i].distanciaKm, esperadoKm[i], 0.15) << i;
        EXPECT_EQ(rota.paradas[i].ordemCarregamento, 4 - i);
        totalKm += esperadoKm[i];
    }
    EXPECT_NEAR(rota.distanciaKm, totalKm, 0.5);
    // Inside the depot's city there is no toll.
    EXPECT_EQ(rota.pedagio, 0);
}

// Without coordinates the postal codes stand in: the more leading digits two codes share, the nearer.
TEST(PlanejaRotas, WithoutCoordinatesPostalCodesGiveTheWalk) {
    const PlanoRotas plano = planejaRotas({pedidoRecebido("1", "Cuiabá", "A", 10, {}, {}, "78005100"),
                                           pedidoRecebido("2", "Cuiabá", "A", 10, {}, {}, "78700000"),
                                           pedidoRecebido("3", "Cuiabá", "A", 10, {}, {}, "78005010")},
                                          {veiculo("AAA1111", 100)}, opcoes());
    EXPECT_EQ(resumo(plano), QStringList{"AAA1111: 3 1 2"});
    // 2 km to the same block, 4 km across the district, 100 km to another region and back.
    EXPECT_DOUBLE_EQ(plano.rotas[0].distanciaKm, 2 + 4 + 100 + 100);
}

// A route that leaves the depot's city pays a toll for every whole 100 km.
TEST(PlanejaRotas, TollsAreChargedOutsideTheDepotCity) {
    OpcoesPlanejamento o = opcoes();
    o.pedagioPorCemKm = 10;
    const PlanoRotas plano =
        planejaRotas({pedidoRecebido("1", "Rondonópolis", "Centro", 10, -16.4673, -54.6372),
                      pedidoRecebido("2", "Várzea Grande", "Centro", 10, -15.6458, -56.1325)},
                     {veiculo("AAA1111", 100), veiculo("BBB2222", 100)}, o);
    ASSERT_EQ(plano.rotas.size(), 2);
    const RotaPlanejada& rondonopolis = plano.rotas[0];
    ASSERT_EQ(rondonopolis.paradas[0].pedido.cidade, QStringLiteral("Rondonópolis"));
    // About 180 km each way in a straight line.
    EXPECT_GT(rondonopolis.distanciaKm, 400);
    EXPECT_EQ(rondonopolis.pedagio, std::floor(rondonopolis.distanciaKm / 100) * 10);
    // Next door, but outside the city: under 100 km, no toll yet.
    EXPECT_LT(plano.rotas[1].distanciaKm, 100);
    EXPECT_EQ(plano.rotas[1].pedagio, 0);
}

// The same orders and fleet, in any order, give the same plan, numbered from the first route asked.
TEST(PlanejaRotas, IsDeterministicAndNumbersRoutesFromTheFirstAsked) {
    QList<PedidoRecebido> pedidos = pedidosSorteados(7, 50);
    QList<VeiculoRoteirizavel> frota = {veiculo("AAA1111", 3000), veiculo("BBB2222", 3000),
                                        veiculo("CCC3333", 6000), veiculo("DDD4444", 1000)};
    OpcoesPlanejamento o = opcoes();
    o.primeiraRota = 41;
    const PlanoRotas primeiro = planejaRotas(pedidos, frota, o);
    std::mt19937 sorteio(3);
    std::shuffle(pedidos.begin(), pedidos.end(), sorteio);
    std::reverse(frota.begin(), frota.end());
    const PlanoRotas segundo = planejaRotas(pedidos, frota, o);
    EXPECT_EQ(resumo(primeiro), resumo(segundo));
    ASSERT_EQ(primeiro.rotas.size(), segundo.rotas.size());
    for (int i = 0; i < primeiro.rotas.size(); ++i) {
        EXPECT_EQ(primeiro.rotas[i].codigo, QString::number(41 + i));
        EXPECT_EQ(segundo.rotas[i].codigo, primeiro.rotas[i].codigo);
        EXPECT_EQ(segundo.rotas[i].distanciaKm, primeiro.rotas[i].distanciaKm);
        EXPECT_EQ(segundo.rotas[i].pedagio, primeiro.rotas[i].pedagio);
    }
    o.primeiraRota = 0;
    EXPECT_THROW(planejaRotas(pedidos, frota, o), std::invalid_argument);
}

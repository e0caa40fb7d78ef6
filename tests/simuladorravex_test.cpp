/*
 * Plans three orders with planejaRotas, publishes the routes on the fixture's platform, runs the
 * "Processa Retorno" operation and compares what reached the database with the plan. The expected
 * rows are built from the plan itself, so distances and loading orders are not repeated here as
 * constants. Both sides are reduced to the same text, route|order|vehicle code|loading order|km,
 * and sorted before they are compared.
 */
#include "monitoramentotest.h"
#include "operacoesmonitoramento.h"
#include "pedidorecebido.h"
#include "planejamento.h"
#include "retornosimulado.h"
#include "trocamonitoramento.h"

#include <gtest/gtest.h>

namespace {

// The platform answers with a plan of the fixture's orders 101 to 103: Cuiabá on the smaller vehicle
// (written without its blank, as the remittance spells it), Sinop on the larger one.
class RavexImporta : public MonitoramentoTest {
protected:
    void SetUp() override {
        MonitoramentoTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this check the login below would run on a fixture that is not ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        jaAutenticado();
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(RavexImporta);

PedidoRecebido recebido(const char* numero, const char* cidade, double pesoKg, double latitude,
                        double longitude) {
    return pedidoRecebido(QString::fromLatin1(numero), QString::fromUtf8(cidade), QStringLiteral("Centro"),
                          pesoKg, latitude, longitude);
}

} // namespace

// The routes the platform lists become manifests of the planned vehicles, their orders in loading order.
TEST_P(RavexImporta, ThePublishedPlanBecomesManifests) {
    OpcoesPlanejamento opcoes;
    opcoes.saida = QDate(2026, 12, 16);
    opcoes.primeiraRota = 31;
    // Orders 101 and 102 weigh 500 kg together and take the 1000 kg vehicle. Order 103, at 900 kg,
    // would fit it too, but by then it is in use, so the 3000 kg one goes. The routes are numbered
    // 31 and 32.
    const PlanoRotas plano = planejaRotas(
        {recebido("101", "Cuiabá", 300, -15.60, -56.05), recebido("102", "Cuiabá", 200, -15.59, -56.09),
         recebido("103", "Sinop", 900, -11.86, -55.51)},
        {{.placa = QStringLiteral("ABC-1234"), .capacidadeKg = 3000, .descricao = {}},
         {.placa = QStringLiteral("DEF5678"), .capacidadeKg = 1000, .descricao = {}}},
        opcoes);
    ASSERT_EQ(plano.rotas.size(), 2);
    // Publishing has to come first: the operation imports the routes that the platform lists when
    // it runs.
    publicaRotas(plano, plataforma());
    troca().executaOperacao(QStringLiteral("Processa Retorno"),
                            [this] { OperacaoRoteirizadorRetorno(troca()); });

    QStringList esperado;
    for (const RotaPlanejada& rota : plano.rotas) {
        for (const ParadaPlanejada& parada : rota.paradas)
            esperado << QStringLiteral("%1|%2|%3|%4|%5")
                            .arg(rota.codigo, parada.pedido.pedido,
                                 rota.veiculo.placa == QLatin1String("ABC-1234") ? QStringLiteral("7")
                                                                                 : QStringLiteral("8"),
                                 QString::number(parada.ordemCarregamento),
                                 QString::number(rota.distanciaKm));
    }
    esperado.sort();
    QStringList importado;
    for (const QString& linha : linhas(QStringLiteral(
             "SELECT R.ID_INTEGRACAO_RAVEX, P.SEQUENCIAL_PEDIDO, R.CODIGO_VEICULO, RP.ORDEM_CARREGAMENTO, "
             "R.KM_FINAL FROM ZORVA_VEN.PEDIDO P JOIN ZORVA_VEN.ROMANEIO R ON "
             "R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO JOIN ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP ON "
             "RP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO ORDER BY 1, 2"))) {
        QStringList campos = linha.split(u'|');
        // Passing through double drops differences in how a number is written, so "2.00" becomes
        // "2". The km ends up with six significant digits, as on the expected side.
        campos[3] = QString::number(campos[3].toDouble());
        campos[4] = QString::number(campos[4].toDouble());
        importado << campos.join(u'|');
    }
    importado.sort();
    EXPECT_EQ(importado, esperado) << saida().tudo().toStdString();
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty()) << saida().tudo().toStdString();
}

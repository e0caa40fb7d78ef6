/*
 * Sends single vehicles to the monitoring platform and checks the requests made, the ids stored,
 * the lines shown to the operator and the integration log. Each test calls enviaCarga and then
 * reads these records. An owner with a document is looked up as a carrier first, and a fleet type
 * without an id is sent before its vehicle. The ids the platform returns end up in the
 * ID_INTEGRACAO_RAVEX columns.
 */
#include "monitoramentotest.h"
#include "operacoesmonitoramento.h"
#include "trocamonitoramento.h"

namespace {

class EnvioVeiculo : public MonitoramentoTest {
protected:
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked before the fixture is used. With the session already authenticated, the expected
    // request lists hold no login.
    void SetUp() override {
        MonitoramentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        jaAutenticado();
    }
    // A failed send does not throw out of this call; it shows up as a Falha line, so the tests
    // have to read saida() afterwards.
    void enviaCarga(qint64 equipamento) {
        troca().executaOperacao(QStringLiteral("Envia Carga"),
                                [&] { OperacaoEnviaCarga(troca(), QString::number(equipamento)); });
    }
    // UNION ALL promises no order, so the rows are sorted by their label: dono, tipo, veiculo. A
    // row without an id ends right after the bar.
    QStringList ids() {
        return linhas(QStringLiteral(
            "SELECT 'tipo', ID_INTEGRACAO_RAVEX FROM ZORVA_FRO.TIPO_FROTA UNION ALL SELECT 'dono ' || "
            "CODIGO_PROPRIETARIO, ID_INTEGRACAO_RAVEX FROM ZORVA_FRO.PROPRIETARIO UNION ALL SELECT 'veiculo "
            "' "
            "|| CODIGO_EQUIPAMENTO, ID_INTEGRACAO_RAVEX FROM ZORVA_FRO.EQUIPAMENTO ORDER BY 1"));
    }
};

} // namespace

// A vehicle whose owner has no document skips the carrier lookup; its type goes first and the vehicle
// carries the id the platform just gave the type.
TEST_P(EnvioVeiculo, SendsTheTypeThenTheVehicle) {
    // Type 20 has no id yet, so it is posted first and gets id-1. The vehicle's body then names
    // id-1 as its type, and the vehicle itself gets id-2.
    enviaCarga(8);
    EXPECT_EQ(pedidos(), (QStringList{"POST /api/tipos-veiculo", "POST /api/veiculos"}));
    EXPECT_EQ(
        corpos(),
        (QStringList{
            R"({"nome":"FROTA PROPRIA","peso":"40.5","cubagem":"12000","tara":"7000.25","descricao":"",)"
            R"("ehCavalo":false})",
            R"({"transportadoraId":"","tipoVeiculoId":"id-1","frota":"F-08","placa":"DEF 5678",)"
            R"("peso":"40.5","cubagem":"12000","tara":"7000.25","eixos":"3","spot":false,"estrangeiro":false})",
        }));
    EXPECT_EQ(ids(), (QStringList{"dono 70|", "dono 71|", "tipo|id-1", "veiculo 7|", "veiculo 8|id-2"}));
    EXPECT_EQ(saida().de(CorLog::Sucesso),
              (QStringList{"Tipo Veículo enviado com sucesso...", "Veículo enviado com sucesso..."}));
    // The last field is the code of the record sent, 20 for the type and 8 for the vehicle.
    EXPECT_EQ(
        logIntegracao(),
        (QStringList{"enviarTipoVeiculo|Envio de Tipo Veículo Concluído INCLUSÃO|Integração Concluida|0|20",
                     "enviarVeiculo|id-2 INCLUSÃO|Integração Concluida|0|8"}));
}

// The carrier lookup by the owner's document: a carrier the platform names keeps its id and its vehicle is
// not sent; any other answer sends the vehicle. No answer at all stops the operation.
TEST_P(EnvioVeiculo, TheCarrierLookupDecidesWhetherTheVehicleGoes) {
    // With an id already on the type, no type request mixes into the expected lists.
    executa(QStringLiteral("UPDATE ZORVA_FRO.TIPO_FROTA SET ID_INTEGRACAO_RAVEX = 'tipo-20'"));
    const struct {
        RespostaPlataforma resposta;
        // The slash in the owner's document travels as %2F, so the document stays a single path
        // segment.
        QStringList pedidos;
        const char* dono;
    } casos[] = {
        {{.corpo = R"({"success":true,"data":{"id":"transp-9","nome":"RAPIDO"}})"},
         {"GET /api/transportadoras/11.222.333%2F0001-44"},
         "transp-9"},
        // An empty list names no carrier.
        {{.corpo = R"({"success":true,"data":[]})"},
         {"GET /api/transportadoras/11.222.333%2F0001-44", "POST /api/veiculos"},
         ""},
        {{.status = 404, .corpo = R"({"success":false})"},
         {"GET /api/transportadoras/11.222.333%2F0001-44", "POST /api/veiculos"},
         ""},
        {{.corpo = R"({"success":true,"data":{"id":""}})"},
         {"GET /api/transportadoras/11.222.333%2F0001-44", "POST /api/veiculos"},
         ""},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.resposta.corpo.toStdString());
        // The cases share one database and one platform, so each round clears the ids, requests
        // and lines. Otherwise the transp-9 stored by the first case could still be on the owner
        // when the next one expects no id.
        executa(QStringLiteral("UPDATE ZORVA_FRO.EQUIPAMENTO SET ID_INTEGRACAO_RAVEX = NULL"));
        executa(QStringLiteral("UPDATE ZORVA_FRO.PROPRIETARIO SET ID_INTEGRACAO_RAVEX = NULL"));
        plataforma().esqueceRequisicoes();
        saida().linhas.clear();
        plataforma().responde("GET", "/api/transportadoras/.*", caso.resposta);
        enviaCarga(7);
        EXPECT_EQ(pedidos(), caso.pedidos);
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_INTEGRACAO_RAVEX FROM ZORVA_FRO.PROPRIETARIO WHERE "
                                       "CODIGO_PROPRIETARIO = 70")),
                  QString::fromLatin1(caso.dono));
        // An answer that names no carrier is not a failure, not even with status 404.
        EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty());
        EXPECT_EQ(saida().de(CorLog::Destaque), QStringList{QStringLiteral("Transportadora não localizada")});
    }
    // Unlike the 404 above, a 503 stops the operation, and the body of the answer becomes the
    // reason shown to the operator.
    plataforma().responde("GET", "/api/transportadoras/.*", {.status = 503, .corpo = "fora do ar"});
    saida().linhas.clear();
    enviaCarga(7);
    EXPECT_EQ(
        saida().de(CorLog::Falha),
        QStringList{QStringLiteral("Atenção! Falha na Consulta da Transportadora - fora do ar, verifique no "
                                   "console de integração")});
    // The log still holds the entries of the earlier rounds, so only the last one is compared. Its
    // fourth field is 1 here and 0 for the successful sends.
    EXPECT_EQ(logIntegracao().last(),
              QStringLiteral("localizarTransportadora|Consulta de Transportadora Pendente INCLUSÃO|ERRO "
                             "DESCONHECIDO|1|0"));
}

// Vehicle 9 exists without a fleet type and vehicle 0 does not exist at all; both end in the same
// message, told apart only by the code.
TEST_P(EnvioVeiculo, AVehicleWithoutFleetTypeIsNotSent) {
    executa(
        QStringLiteral("INSERT INTO ZORVA_FRO.EQUIPAMENTO (CODIGO_EQUIPAMENTO, NUMERO_PLACA, ATIVO_INATIVO) "
                       "VALUES (9, 'SEM-0001', 'A')"));
    for (const qint64 equipamento : {9, 0}) {
        saida().linhas.clear();
        enviaCarga(equipamento);
        EXPECT_EQ(
            saida().de(CorLog::Falha),
            QStringList{QStringLiteral("Atenção! Falha no Envio do Veículo - veículo %1 não encontrado ou "
                                       "sem tipo de frota, verifique no console de integração")
                            .arg(equipamento)});
    }
    // The requests are not cleared between the rounds, so one check at the end covers both
    // vehicles.
    EXPECT_TRUE(pedidos().isEmpty());
}

// TEST_P cases run only once instantiated; this runs each of them on SQLite and on PostgreSQL.
INSTANTIATE_FOR_BOTH_BACKENDS(EnvioVeiculo);

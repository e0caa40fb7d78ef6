#include "monitoramentotest.h"
#include "operacoesmonitoramento.h"
#include "trocamonitoramento.h"

#include <QSqlQuery>
#include <functional>

namespace {

// A route of the platform's reply: its vehicle first, with an id of its own, as the platform writes it.
QByteArray rota(const char* id, const char* placa, const char* distancia) {
    return QByteArray(R"({"veiculo":{"id":"v-)") + id + R"(","Placa":")" + placa + R"("},"id":")" + id +
           R"(","distanciaAjustadaemMetros":)" + distancia + "}";
}

QByteArray lista(const QList<QByteArray>& elementos) {
    return R"({"success":true,"data":[)" + elementos.join(',') + "]}";
}

QByteArray item(const char* id, const char* numero, const char* ordem) {
    return QByteArray(R"({"id":")") + id + R"(","pedido":{"numero":)" + numero + R"(,"ordemCarregamento":)" +
           ordem + "}}";
}

class RotasRavex : public MonitoramentoTest {
protected:
    void SetUp() override {
        MonitoramentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        jaAutenticado();
        // One window reaches now: one route query per import, unless a test moves the pointer back.
        ponteiro(QStringLiteral("obterRotas"), QStringLiteral("14/12/2026 12:00:00"));
    }
    void rotas(const QByteArray& corpo) { plataforma().responde("GET", "/api/rotas", {.corpo = corpo}); }
    void itens(const std::string& rota, RespostaPlataforma resposta) {
        plataforma().responde("GET", "/api/rotas/" + rota + "/itens", std::move(resposta));
    }
    void importa() {
        troca().executaOperacao(QStringLiteral("Processa Retorno"),
                                [this] { OperacaoRoteirizadorRetorno(troca()); });
    }
    QStringList romaneios() {
        return linhas(QStringLiteral(
            "SELECT R.ID_INTEGRACAO_RAVEX, R.CODIGO_VEICULO, R.KM_FINAL, R.TIPO_TRANSPORTE, R.FRETE, "
            "R.CODIGO_MODALIDADE_FRETE, R.EXPEDIDO, R.LIBERADO, R.VALOR_PEDAGIO, T.NOME_ARQUIVO, T.SITUACAO, "
            "T.CODIGO_EMPRESA FROM ZORVA_VEN.ROMANEIO R JOIN ZORVA_VEN.RETORNO_ROTEIRIZADOR T ON "
            "T.ID_RETORNO_ROTEIRIZADOR = R.ID_RETORNO_ROTEIRIZADOR ORDER BY R.SEQUENCIAL_ROMANEIO"));
    }
    // The orders on the imported manifests: "route|order|plate|loading order".
    QStringList vinculados() {
        return linhas(QStringLiteral(
            "SELECT R.ID_INTEGRACAO_RAVEX, P.SEQUENCIAL_PEDIDO, RP.PLACA, RP.ORDEM_CARREGAMENTO FROM "
            "ZORVA_VEN.PEDIDO P JOIN ZORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO "
            "JOIN ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO RP ON RP.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND "
            "RP.ID_RETORNO_ROTEIRIZADOR = R.ID_RETORNO_ROTEIRIZADOR ORDER BY 1, 2"));
    }
    QString ponteiroRotas() {
        return valor(QStringLiteral("SELECT PONTEIRO_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_RECURSO "
                                    "WHERE NOME_RECURSO = 'obterRotas'"));
    }
    QString contagem(const QString& tabela) {
        return valor(QStringLiteral("SELECT COUNT(*) FROM ") + tabela);
    }
    // The return's inconsistencies: "route|order|reason".
    QStringList inconsistencias() {
        return linhas(QStringLiteral(
            "SELECT R.ID_INTEGRACAO_RAVEX, I.SEQUENCIAL_PEDIDO, I.DESCRICAO_INCONSISTENCIA FROM "
            "ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS I JOIN ZORVA_VEN.ROMANEIO R ON R.SEQUENCIAL_ROMANEIO = "
            "I.SEQUENCIAL_ROMANEIO ORDER BY 1, 2, 3"));
    }
    // The routes of each window the import asks for, by the window's first day ("12/12"); a day without
    // routes gets none, a day given as null gets a platform failure.
    void rotasPorDia(QHash<QString, QByteArray> dias) {
        plataforma().antesDeResponder([this, dias](const RequisicaoRecebida& requisicao) {
            if (requisicao.caminho != QLatin1String("/api/rotas"))
                return;
            const QString alvo = QString::fromLatin1(requisicao.alvo);
            const QString dia = alvo.mid(alvo.indexOf(QLatin1String("pDataInicial=")) + 13, 10);
            const QString chave = dia.mid(8, 2) + u'/' + dia.mid(5, 2);
            if (dias.contains(chave) && dias.value(chave).isNull())
                plataforma().responde("GET", "/api/rotas", {.status = 503, .corpo = "fora do ar"});
            else
                plataforma().responde("GET", "/api/rotas", {.corpo = dias.value(chave, lista({}))});
        });
    }
};

} // namespace

// Each route becomes a manifest of its vehicle with its return record, and its orders join it in loading
// order; the route's own id is read, not its vehicle's; a hyphen and a blank in a plate are the same.
TEST_P(RotasRavex, ImportsEveryRouteAsAManifest) {
    rotas(lista({rota("R1", "ABC 1234", "\"12500\""), rota("R2", "DEF-5678", "8500")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "2"), item("it-2", "\"103\"", "null")})});
    itens("R2", {.corpo = lista({item("it-3", "102", "1")})});
    importa();
    EXPECT_EQ(
        pedidos(),
        (QStringList{
            "GET "
            "/api/rotas?pDataInicial=2026-12-14T12%3A00%3A00.000Z&pDataFinal=2026-12-15T12%3A00%3A00.000Z",
            "GET /api/rotas/R1/itens", "GET /api/rotas/R2/itens"}));
    EXPECT_EQ(romaneios(), (QStringList{"R1|7|12.5|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1",
                                        "R2|8|8.5|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1"}));
    EXPECT_EQ(vinculados(), (QStringList{"R1|101|ABC 1234|2", "R1|103|ABC 1234|2", "R2|102|DEF-5678|1"}));
    EXPECT_EQ(saida().de(CorLog::Sucesso),
              (QStringList{"Roteirização id: R1 concluída...", "Roteirização id: R2 concluída..."}));
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty());
    EXPECT_EQ(logIntegracao(),
              (QStringList{
                  "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida|0|it-1",
                  "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida|0|it-1",
                  "obterItensRota|Atualização de Ítens Rotas Concluído INCLUSÃO|Integração Concluida|0|it-3",
                  "obterRotas|Rotas finalizada e Concluído INCLUSÃO|Integração Concluida|0|v-R1"}));
    // The next import asks from now on.
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("15/12/2026 10:00:00"));
}

// A window that reaches past now moves the pointer to now, not beyond; an empty reply still closes it.
TEST_P(RotasRavex, AnEmptyReplyClosesTheWindowUpToNow) {
    ponteiro(QStringLiteral("obterRotas"), QStringLiteral("15/12/2026 06:30:00"));
    importa();
    EXPECT_EQ(saida().de(CorLog::Destaque),
              QStringList{QStringLiteral("Nenhuma Roteirização Disponível...")});
    EXPECT_EQ(logIntegracao(),
              QStringList{QStringLiteral(
                  "obterRotas|Rotas finalizada e Concluído INCLUSÃO|Integração Concluida|0|")});
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("15/12/2026 10:00:00"));
    EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.ROMANEIO")), QStringLiteral("1"));
}

// A route holding orders that can never join it holds back no route: each refused order is listed with its
// number and reason as the return's inconsistency and shown in red, the route's other orders and the
// routes after it come in, and the window closes. The platform handing the same routes back changes
// nothing and lists each refusal once.
TEST_P(RotasRavex, ARefusedOrderHoldsBackNoRoute) {
    rotas(lista(
        {rota("R1", "ABC-1234", "1000"), rota("R2", "DEF 5678", "1000"), rota("R3", "ABC-1234", "2000")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
    itens("R2", {.corpo = lista({item("it-2", "150", "1"), item("it-3", "103", "2"), item("it-4", "160", "3"),
                                 item("it-5", "201", "4"), item("it-6", "99999", "5")})});
    itens("R3", {.corpo = lista({item("it-7", "102", "1")})});
    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        ponteiro(QStringLiteral("obterRotas"), QStringLiteral("14/12/2026 12:00:00"));
        saida().linhas.clear();
        // Left on the session's scratch list by an earlier remittance: not an inconsistency of this import.
        host().exec(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 424242)"));
        importa();
        EXPECT_EQ(
            valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1 AND NUMERO IN "
                                 "(SELECT ID_INCONSISTENCIA FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS)")),
            QStringLiteral("4"));
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1")),
                  QStringLiteral("4"));
        EXPECT_EQ(vinculados(), (QStringList{"R1|101|ABC-1234|1", "R2|103|DEF 5678|2", "R3|102|ABC-1234|1"}));
        EXPECT_EQ(inconsistencias(),
                  (QStringList{"R2|150|Pedido cancelado", "R2|160|Pedido já está vinculado a um romaneio",
                               "R2|201|Pedido não é da empresa corrente",
                               "R2|99999|Pedido não é da empresa corrente"}));
        EXPECT_EQ(valor(QStringLiteral(
                      "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 160")),
                  QStringLiteral("900"));
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("15/12/2026 10:00:00"));
    }
    EXPECT_EQ(romaneios().size(), 3);
    // What the operator read on the second import: the route's refusals again, and every route handled.
    EXPECT_EQ(saida().de(CorLog::Falha), (QStringList{"Pedido cancelado: pedido 150",
                                                      "Pedido já está vinculado a um romaneio: pedido 160",
                                                      "Pedido não é da empresa corrente: pedido 201",
                                                      "Pedido não é da empresa corrente: pedido 99999"}));
    EXPECT_EQ(saida().de(CorLog::Sucesso),
              (QStringList{"Roteirização id: R1 concluída...", "Roteirização id: R3 concluída..."}));
    EXPECT_EQ(
        saida().de(CorLog::Destaque),
        QStringList{QStringLiteral("Roteirização id: R2 concluída com 4 pedido(s) recusado(s), listados nas "
                                   "inconsistências do retorno.")});
    EXPECT_EQ(logIntegracao().filter(QStringLiteral("Pendente")).size(), 8);
}

// A pointer days behind catches up in one import, a day per request, moving after each day; a failure of the
// platform stops at the day it was in, which the next import asks for again.
TEST_P(RotasRavex, ALaggingPointerCatchesUpADayAtATime) {
    ponteiro(QStringLiteral("obterRotas"), QStringLiteral("11/12/2026 08:00:00"));
    rotasPorDia({{QStringLiteral("12/12"), lista({rota("R1", "ABC-1234", "1000")})},
                 {QStringLiteral("13/12"), QByteArray()}});
    itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
    importa();
    EXPECT_EQ(
        pedidos(),
        (QStringList{
            "GET "
            "/api/rotas?pDataInicial=2026-12-11T08%3A00%3A00.000Z&pDataFinal=2026-12-12T08%3A00%3A00.000Z",
            "GET "
            "/api/rotas?pDataInicial=2026-12-12T08%3A00%3A00.000Z&pDataFinal=2026-12-13T08%3A00%3A00.000Z",
            "GET /api/rotas/R1/itens",
            "GET "
            "/api/rotas?pDataInicial=2026-12-13T08%3A00%3A00.000Z&pDataFinal=2026-12-14T08%3A00%3A00.000Z"}));
    EXPECT_EQ(vinculados(), QStringList{"R1|101|ABC-1234|1"});
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("13/12/2026 08:00:00"));

    // The platform is back: the import goes on from the failed day up to now.
    plataforma().esqueceRequisicoes();
    rotasPorDia({{QStringLiteral("14/12"), lista({rota("R2", "DEF 5678", "1000")})}});
    itens("R2", {.corpo = lista({item("it-2", "103", "1")})});
    importa();
    EXPECT_EQ(
        pedidos(),
        (QStringList{
            "GET "
            "/api/rotas?pDataInicial=2026-12-13T08%3A00%3A00.000Z&pDataFinal=2026-12-14T08%3A00%3A00.000Z",
            "GET "
            "/api/rotas?pDataInicial=2026-12-14T08%3A00%3A00.000Z&pDataFinal=2026-12-15T08%3A00%3A00.000Z",
            "GET /api/rotas/R2/itens",
            "GET "
            "/api/rotas?pDataInicial=2026-12-15T08%3A00%3A00.000Z&pDataFinal=2026-12-16T08%3A00%3A00.000Z"}));
    EXPECT_EQ(vinculados(), (QStringList{"R1|101|ABC-1234|1", "R2|103|DEF 5678|1"}));
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("15/12/2026 10:00:00"));
    EXPECT_TRUE(saida().de(CorLog::Destaque).isEmpty());
}

// An unknown plate is recorded as an inconsistency of the route and stops the import; the routes before it
// stay imported, and the console logs the stop as a failure.
TEST_P(RotasRavex, AnUnknownPlateStopsTheImport) {
    rotas(
        lista({rota("R1", "ABC-1234", "1000"), rota("R2", "ZZZ-0000", "1000"), rota("R3", "DEF 5678", "1")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
    importa();
    EXPECT_EQ(pedidos().size(), 2);
    EXPECT_EQ(vinculados(), QStringList{"R1|101|ABC-1234|1"});
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, DESCRICAO_INCONSISTENCIA, CODIGO_EMPRESA, PLACA, "
                              "CASE WHEN SEQUENCIAL_ROMANEIO > 0 THEN 'novo' END FROM "
                              "ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS")),
        QStringList{"0|Veículo não cadastrado.|1|ZZZ-0000|novo"});
    EXPECT_EQ(saida().de(CorLog::Falha),
              QStringList{"Atenção! Veículo não cadastrado, verifique no console de integração"});
    EXPECT_EQ(logIntegracao().last().section(u'|', 1, 3),
              QStringLiteral("Atualização de Rotas Pendente INCLUSÃO|Integração Pendente (Cliente)|1"));
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("14/12/2026 12:00:00"));
}

// The platform hands a route back until the window moves on: it joins the manifest made before, whose
// orders count as imported.
TEST_P(RotasRavex, ARouteImportedAgainKeepsItsManifest) {
    rotas(lista({rota("R1", "ABC-1234", "1000")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
    importa();
    itens("R1", {.corpo = lista({item("it-1", "101", "1"), item("it-2", "103", "2")})});
    importa();
    EXPECT_EQ(romaneios(), QStringList{"R1|7|1|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1"});
    EXPECT_EQ(vinculados(), (QStringList{"R1|101|ABC-1234|1", "R1|103|ABC-1234|2"}));
    EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")), QStringLiteral("2"));
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty());
}

// Another workstation imports the same route while this one asks for its items: this import joins the
// manifest the other made instead of making a second one.
TEST_P(RotasRavex, ARouteAnotherSessionImportsMeanwhileKeepsOneManifest) {
    rotas(lista({rota("R1", "ABC-1234", "1000")}));
    itens("R1",
          {.corpo = lista({item("it-1", "101", "1")}), .antes = [this] {
               const QString nome = QStringLiteral("test.outra.rota");
               {
                   QSqlDatabase outra = host().openConnection(nome);
                   host().exec(outra,
                               QStringLiteral("INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, "
                                              "CODIGO_EMPRESA, ID_INTEGRACAO_RAVEX) VALUES (950, 1, 'R1')"));
               }
               QSqlDatabase::removeDatabase(nome);
           }});
    importa();
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R1'")),
              QStringList{QStringLiteral("950")});
    EXPECT_EQ(linhas(QStringLiteral(
                  "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101")),
              QStringList{QStringLiteral("950")});
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty()) << saida().de(CorLog::Falha).join(u'\n').toStdString();
}

// A failure while a route's orders are read leaves nothing of that route and nothing open: the routes
// before it are committed, and the pointer stays.
TEST_P(RotasRavex, AFailedRouteLeavesNothingBehind) {
    const struct {
        const char* nome;
        RespostaPlataforma resposta;
        const char* falha;
    } casos[] = {
        {"erro do servidor",
         {.status = 500, .corpo = "falhou"},
         "Atenção! Falha na Atualização de Ítens Rotas - falhou"},
        {"conexão derrubada", {.corpo = lista({item("it-9", "103", "1")}), .derrubaConexao = true}, nullptr},
        {"número que não é número", {.corpo = lista({item("it-9", "\"10a\"", "1")})}, nullptr},
        {"pedido que não é objeto", {.corpo = R"({"success":true,"data":[{"pedido":103}]})"}, nullptr},
        {"data que não é lista", {.corpo = R"({"success":true,"data":{"pedido":{"numero":103}}})"}, nullptr},
        {"ordem de carregamento além de um inteiro",
         {.corpo = lista({item("it-9", "103", "3000000000")})},
         nullptr},
    };
    QSqlDatabase outra = host().openSecondSession();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        executa(QStringLiteral(
            "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO <> 160"));
        executa(QStringLiteral("DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"));
        executa(QStringLiteral("DELETE FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900"));
        executa(QStringLiteral("DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR"));
        saida().linhas.clear();
        rotas(lista({rota("R1", "ABC-1234", "1000"), rota("R2", "DEF 5678", "1000")}));
        itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
        itens("R2", caso.resposta);
        importa();
        QSqlQuery consulta(outra);
        ASSERT_TRUE(consulta.exec(QStringLiteral("SELECT ID_INTEGRACAO_RAVEX FROM ZORVA_VEN.ROMANEIO WHERE "
                                                 "ID_INTEGRACAO_RAVEX IS NOT NULL")));
        QStringList vistos;
        while (consulta.next())
            vistos << consulta.value(0).toString();
        EXPECT_EQ(vistos, QStringList{QStringLiteral("R1")});
        EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR")), QStringLiteral("1"));
        EXPECT_EQ(vinculados(), QStringList{"R1|101|ABC-1234|1"});
        const QStringList falhas = saida().de(CorLog::Falha);
        ASSERT_EQ(falhas.size(), 1);
        EXPECT_TRUE(
            falhas.first().startsWith(QStringLiteral("Atenção! Falha na Atualização de Ítens Rotas - ")))
            << falhas.first().toStdString();
        if (caso.falha) {
            EXPECT_EQ(falhas.first(),
                      QString::fromUtf8(caso.falha) + QStringLiteral(", verifique no console de integração"));
        }
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("14/12/2026 12:00:00"));
    }
    // The connection is free: a new transaction starts on it.
    EXPECT_TRUE(module().Database1.startTransaction());
    module().Database1.rollback();
}

// A reply the import cannot read stops it before anything is written, with the reply shown.
TEST_P(RotasRavex, AMalformedReplyImportsNothing) {
    const char* respostas[] = {
        R"({"success":true,"data":{}})",
        R"({"success":true,"data":[1]})",
        R"({"success":true,"data":[{"veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":1}]})",
        R"({"success":true,"data":[{"id":"","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":1}]})",
        R"({"success":true,"data":[{"id":{"x":1},"veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":1}]})",
        R"({"success":true,"data":[{"id":"R1","distanciaAjustadaemMetros":1}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":7},"distanciaAjustadaemMetros":1}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":"12,5"}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"}}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":"nan"}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":"-inf"}]})",
        R"({"success":true,"data":[{"id":"R1","veiculo":{"placa":"ABC-1234"},"distanciaAjustadaemMetros":1e999}]})",
    };
    for (const char* resposta : respostas) {
        SCOPED_TRACE(resposta);
        saida().linhas.clear();
        rotas(resposta);
        importa();
        EXPECT_EQ(saida().de(CorLog::Falha),
                  QStringList{QStringLiteral("Atenção! Falha na Atualização de Rotas - ") +
                              QString::fromUtf8(resposta) +
                              QStringLiteral(", verifique no console de integração")});
        EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR")), QStringLiteral("0"));
        EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.ROMANEIO")), QStringLiteral("1"));
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("14/12/2026 12:00:00"));
    }
    EXPECT_EQ(plataforma().requisicoes().size(), int(std::size(respostas)));
}

// A route the platform changed after it was imported: its manifest follows it. The vehicle and distance
// become the route's, the orders still on it take their new plate and loading order, the new ones join,
// and an order taken off it leaves the manifest as an undo would leave it.
TEST_P(RotasRavex, AManifestFollowsItsChangedRoute) {
    rotas(lista({rota("R1", "ABC-1234", "1000")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "1"), item("it-2", "103", "2")})});
    importa();
    rotas(lista({rota("R1", "DEF 5678", "2500")}));
    itens("R1", {.corpo = lista({item("it-2", "103", "1"), item("it-3", "102", "2")})});
    ponteiro(QStringLiteral("obterRotas"), QStringLiteral("14/12/2026 12:00:00"));
    importa();
    EXPECT_EQ(romaneios(), QStringList{"R1|8|2.5|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1"});
    EXPECT_EQ(vinculados(), (QStringList{"R1|102|DEF 5678|2", "R1|103|DEF 5678|1"}));
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SEQUENCIAL_ROMANEIO, USUARIO_INCLUSAO_ROMANEIO, "
                              "DATA_INCLUSAO_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101")),
        QStringList{QStringLiteral("101|||")});
    EXPECT_EQ(contagem(QStringLiteral("ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO")), QStringLiteral("2"));
    EXPECT_EQ(saida().de(CorLog::Destaque),
              QStringList{
                  QStringLiteral("Roteirização id: R1 alterada na plataforma: veículo DEF 5678; distância de "
                                 "2.5 km; pedidos retirados: 101.")});
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty());
}

// A manifest already shipped, or one whose order taken off the route was billed, stays as it was: the
// route is refused with what changed and why, and the routes after it still come in.
TEST_P(RotasRavex, AShippedOrBilledManifestKeepsItsRoute) {
    rotas(lista(
        {rota("R1", "ABC-1234", "1000"), rota("R2", "DEF 5678", "1000"), rota("R3", "ABC-1234", "1000")}));
    itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
    itens("R2", {.corpo = lista({item("it-2", "102", "1"), item("it-3", "103", "2")})});
    itens("R3", {.corpo = lista({})});
    importa();
    executa(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET DATA_EXPEDICAO = '2026-12-15 09:00:00' WHERE "
                           "ID_INTEGRACAO_RAVEX = 'R1'"));
    executa(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 102"));
    const QString romaneioR1 = valor(QStringLiteral(
        "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R1'"));
    const QString romaneioR3 = valor(QStringLiteral(
        "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO WHERE ID_INTEGRACAO_RAVEX = 'R3'"));
    saida().linhas.clear();
    rotas(lista(
        {rota("R1", "DEF 5678", "1000"), rota("R2", "DEF 5678", "1000"), rota("R3", "ABC-1234", "3000")}));
    itens("R2", {.corpo = lista({item("it-3", "103", "2")})});
    ponteiro(QStringLiteral("obterRotas"), QStringLiteral("14/12/2026 12:00:00"));
    importa();
    EXPECT_EQ(romaneios(), (QStringList{"R1|7|1|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1",
                                        "R2|8|1|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1",
                                        "R3|7|3|PR|E|3|0|1|0|Retorno Integração RAVEX|F|1"}));
    EXPECT_EQ(vinculados(), (QStringList{"R1|101|ABC-1234|1", "R2|102|DEF 5678|1", "R2|103|DEF 5678|2"}));
    const QStringList motivos = {
        QStringLiteral(
            "A rota R1 mudou na plataforma (veículo DEF 5678), mas o romaneio %1 já foi expedido: o "
            "romaneio fica como estava.")
            .arg(romaneioR1),
        QStringLiteral(
            "A rota R2 mudou na plataforma (pedidos retirados: 102), mas o pedido 102 já foi faturado: o "
            "romaneio fica como estava.")};
    EXPECT_EQ(inconsistencias(), (QStringList{"R1|0|" + motivos[0], "R2|0|" + motivos[1]}));
    EXPECT_EQ(saida().de(CorLog::Falha), motivos);
    EXPECT_EQ(saida().de(CorLog::Destaque),
              QStringList{QStringLiteral("Roteirização id: R3 alterada na plataforma: distância de 3 km.")});
    EXPECT_EQ(ponteiroRotas(), QStringLiteral("15/12/2026 10:00:00"));
    EXPECT_FALSE(romaneioR3.isEmpty());
}

// The operator's stop and the operation's time limit end an import between two requests: the routes
// before stay, nothing of the route whose orders were about to be asked for is written, the pointer stays
// at the start of its day, and the log says where the import stopped.
TEST_P(RotasRavex, AnImportStopsBetweenTwoRequests) {
    const QString aindaNao = QStringLiteral("o que foi concluído até aqui está gravado.");
    const struct {
        const char* nome;
        std::function<void()> prepara;
        QString mensagem;
    } casos[] = {
        {"operador", [this] { saida().parada = [this] { return plataforma().requisicoes().size() >= 2; }; },
         QStringLiteral("Operação interrompida pelo operador antes de \"Localizando Ítens Rotas...\"; ") +
             aindaNao},
        {"limite",
         [this] {
             troca().limiteOperacao = 60000;
             // The platform takes its time over the first route's orders.
             itens("R1", {.corpo = lista({item("it-1", "101", "1")}),
                          .antes = [this] { m_agora = m_agora.addSecs(61); }});
         },
         QStringLiteral(
             "Operação interrompida antes de \"Localizando Ítens Rotas...\": passou do limite de 60 s por "
             "operação (ZORVA_MONITORAMENTO_LIMITE_MS); ") +
             aindaNao},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        rotas(lista({rota("R1", "ABC-1234", "1000"), rota("R2", "DEF 5678", "1000")}));
        itens("R1", {.corpo = lista({item("it-1", "101", "1")})});
        itens("R2", {.corpo = lista({item("it-2", "103", "1")})});
        caso.prepara();
        importa();
        EXPECT_EQ(
            pedidos(),
            (QStringList{
                "GET "
                "/api/"
                "rotas?pDataInicial=2026-12-14T12%3A00%3A00.000Z&pDataFinal=2026-12-15T12%3A00%3A00.000Z",
                "GET /api/rotas/R1/itens"}));
        EXPECT_EQ(vinculados(), QStringList{"R1|101|ABC-1234|1"});
        EXPECT_EQ(romaneios().size(), 1);
        EXPECT_EQ(saida().linhas.last(), QStringLiteral("preto|") + caso.mensagem);
        EXPECT_EQ(logIntegracao().last().section(u'|', 2, 3),
                  QStringLiteral("Integração Pendente (Cliente)|1"));
        EXPECT_EQ(ponteiroRotas(), QStringLiteral("14/12/2026 12:00:00"));
        // Undone for the next case.
        saida().parada = nullptr;
        troca().limiteOperacao = 15 * 60 * 1000;
        m_agora = QDateTime(QDate(2026, 12, 15), QTime(10, 0, 0));
        plataforma().esqueceRequisicoes();
        executa(QStringLiteral(
            "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL WHERE SEQUENCIAL_PEDIDO = 101"));
        executa(QStringLiteral("DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO"));
        executa(QStringLiteral("DELETE FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO <> 900"));
    }
}

// A route pointer the console holds unreadable stops the import before anything is asked, logged under the
// route resource as the library's own failure.
TEST_P(RotasRavex, AnUnreadablePointerStopsBeforeAnyRequest) {
    ponteiro(QStringLiteral("obterRotas"), QStringLiteral("31/02/2026 08:00:00"));
    importa();
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_EQ(
        saida().linhas.last(),
        QStringLiteral("preto|Atenção! O recurso obterRotas não tem data inicial válida (ponteiro dd/mm/aaaa "
                       "hh:mm:ss) no console de integração."));
    EXPECT_EQ(logIntegracao(),
              QStringList{QStringLiteral("obterRotas|INCLUSÃO|Integração Pendente (Cliente)|1|0")});
}

INSTANTIATE_FOR_BOTH_BACKENDS(RotasRavex);

/*
 * Checks how a JSON list of delivery routes becomes manifests. leRotasVisilog is tested alone on
 * short texts, without a database; the ImportaVisilog tests give whole lists to processaRetorno
 * and look at the number returned, the messages, the inconsistency list, the progress events and
 * the tables. The number tells the outcome: positive when everything passed, 0 when something went
 * on the inconsistency list, -1 when nothing was imported. The last test first fetches its list
 * with buscaRotasVisilog from a route service that the test itself starts.
 */
#include "importacaotest.h"
#include "importacaovisilog.h"
#include "qtprinters.h"
#include "rotasvisilog.h"
#include "servicorotas.h"
#include "servicorotasvisilog.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

namespace {

// Compared whole, so a change of wording in the import has to be made here too. falhou is the
// beginning of its message: the reason follows directly after the colon and space.
const QString sucesso = QStringLiteral("Arquivo importado com sucesso!");
const QString comInconsistencias = QStringLiteral(
    "Os pedidos listados não foram importados, existe(m) inconsistência(s) nos dados! Favor verique.");
const QString falhou = QStringLiteral("Não foi possível importar o arquivo. Ocorreu o seguinte erro: ");

// A route object: its plate, its code and its orders as {PED_DOC, PED_ROTA_SEQ}, PED_ROTA "R" + code.
QString rota(const QString& placa, const QString& codigo, const QList<std::pair<int, int>>& pedidos) {
    QStringList lista;
    for (const auto& [pedido, sequencia] : pedidos)
        lista << QStringLiteral(R"({"PED_DOC":%1,"PED_ROTA_SEQ":%2,"PED_ROTA":"R%3"})")
                     .arg(pedido)
                     .arg(sequencia)
                     .arg(codigo);
    // The three-text form of arg() replaces the markers in one pass, so a percent sign and digit
    // inside the plate, the code or the joined orders is not taken for another marker.
    return QStringLiteral(R"({"ROT_PLACA":"%1","ROT_CODROTA":"%2","ROT_LISTPED":[%3]})")
        .arg(placa, codigo, lista.join(u','));
}

QString lista(const QStringList& rotas) {
    return u'[' + rotas.join(u',') + u']';
}

} // namespace

// The parser takes a number, a text holding a number and 104.0 alike, and turns a null plate into
// an empty text and a missing ROT_LISTPED into no orders. It also lets a missing PED_ROTA pass;
// the import is what refuses that.
TEST(RotasVisilog, LoadingOrderIsTheRankOfTheSequenceLastStopFirst) {
    const QList<RotaVisilog> rotas = leRotasVisilog(QStringLiteral(
        R"([{"ROT_PLACA":"ABC1234","ROT_CODROTA":7,"ROT_LISTPED":[)"
        R"({"PED_DOC":101,"PED_ROTA_SEQ":2},{"PED_DOC":"102","PED_ROTA_SEQ":1},)"
        R"({"PED_DOC":103,"PED_ROTA_SEQ":40},{"PED_DOC":104.0,"PED_ROTA_SEQ":"4"}]},{"ROT_PLACA":null}])"));
    ASSERT_EQ(rotas.size(), 2);
    EXPECT_EQ(rotas[0].codigoRota, QStringLiteral("7"));
    // The loading order is the number of orders minus the rank plus one: order 101 has sequence 2,
    // the second of four, so 4 - 2 + 1 = 3. The orders stay in the sequence of the list; they are
    // not sorted.
    QList<std::pair<qint64, int>> ordens;
    for (const PedidoRotaVisilog& pedido : rotas[0].pedidos)
        ordens.append({pedido.pedido, pedido.ordemCarregamento});
    // Sequences 1, 2, 4, 40 of four orders: loading orders 4, 3, 2, 1, gaps or not.
    EXPECT_EQ(ordens, (QList<std::pair<qint64, int>>{{101, 3}, {102, 4}, {103, 1}, {104, 2}}));
    EXPECT_TRUE(rotas[1].placa.isEmpty());
    EXPECT_TRUE(rotas[1].pedidos.isEmpty());
}

TEST(RotasVisilog, WhatCannotBeReadIsNamed) {
    // Routes and orders are numbered from 1 in the messages. The two large numbers do not fit a
    // qint64: 18446744073709551615 is 2^64 - 1, and 9223372036854775808 is 2^63, one more than the
    // largest. The message must repeat the first digit for digit, though a double cannot hold it
    // exactly.
    const struct {
        const char* texto;
        const char* erro;
    } cases[] = {
        {"meout", "O serviço de rotas não devolveu uma lista de rotas: meout"},
        {R"({"ROT_PLACA":"A"})", "A lista de rotas do serviço de rotas não é uma lista."},
        {R"([1])", "Rota 1: não é um objeto."},
        {R"([{"ROT_CODROTA":1}])", "Rota 1: falta ROT_PLACA."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":{}}])", "Rota 1: ROT_LISTPED não é uma lista."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":1}]}])",
         "Rota 1, pedido 1: falta PED_DOC ou PED_ROTA_SEQ."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":102.5,"PED_ROTA_SEQ":1}]}])",
         "Rota 1, pedido 1: PED_DOC não é um número inteiro (102.5)."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":"10x","PED_ROTA_SEQ":1}]}])",
         "Rota 1, pedido 1: PED_DOC não é um número inteiro (10x)."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":18446744073709551615,"PED_ROTA_SEQ":1}]}])",
         "Rota 1, pedido 1: PED_DOC não é um número inteiro (18446744073709551615)."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":1,"PED_ROTA_SEQ":9223372036854775808}]}])",
         "Rota 1, pedido 1: PED_ROTA_SEQ não é um número inteiro (9223372036854775808)."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":{"n":1},"PED_ROTA_SEQ":1}]}])",
         "Rota 1, pedido 1: PED_DOC não é um número inteiro (um objeto)."},
        {R"([{"ROT_PLACA":["A"]}])", "Rota 1: ROT_PLACA não é um texto nem um número (uma lista)."},
        {R"([{"ROT_PLACA":"A","ROT_CODROTA":{}}])",
         "Rota 1: ROT_CODROTA não é um texto nem um número (um objeto)."},
        {R"([{"ROT_PLACA":"A","ROT_LISTPED":[{"PED_DOC":1,"PED_ROTA_SEQ":1,"PED_ROTA":[7]}]}])",
         "Rota 1, pedido 1: PED_ROTA não é um texto nem um número (uma lista)."},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorText([&] { leRotasVisilog(QString::fromUtf8(c.texto)); }), QString::fromUtf8(c.erro))
            << c.texto;
}

class ImportaVisilog : public ImportacaoPor<ImportacaoVisilog> {
protected:
    void SetUp() override {
        ImportacaoPor::SetUp();
        // A skip or a fatal failure in the base SetUp() returns from that function alone, so
        // without this check the insert would be tried even with no database ready.
        if (IsSkipped() || HasFatalFailure())
            return;
        host().exec(QStringLiteral(
            "INSERT INTO ZORVA_VEN.TRANSPORTADORA (SEQUENCIAL_TRANSPORTADORA, ID_ENTIDADE) VALUES (33, 60)"));
    }
    // Runs one import on a fresh import object, with earlier messages cleared so that texts()
    // holds just this import's. novaImportacao() keeps the object in m_importacao, so its
    // inconsistency list can be read until the next call replaces it. Progress events are not
    // cleared here.
    qint64 importa(const QString& texto) {
        dialogs().clearMessages();
        return novaImportacao(0).processaRetorno(texto, 1);
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(ImportaVisilog);

TEST_P(ImportaVisilog, RoutesBecomeManifestsWithTheirOrdersInLoadingOrder) {
    // Sequences 10, 30 and 20 rank 1, 3 and 2 of three, so orders 101, 102 and 103 get loading
    // orders 3, 1 and 2; 104 is alone on its route and gets 1. The plate DEF5678 has to find
    // vehicle 8, registered as "DEF 5678".
    const qint64 id = importa(
        lista({rota(QStringLiteral("ABC-1234"), QStringLiteral("1"), {{101, 10}, {102, 30}, {103, 20}}),
               rota(QStringLiteral("DEF5678"), QStringLiteral("2"), {{104, 1}})}));
    ASSERT_GT(id, 0) << dialogs().texts().join(u'\n').toStdString();
    EXPECT_EQ(dialogs().texts(), QStringList{sucesso});
    // The empty middle field is ARQUIVO: the return is recorded under a fixed file name, with no
    // text kept for it.
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT NOME_ARQUIVO, ARQUIVO, SITUACAO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR")),
        QStringList{QStringLiteral("WSVisilog.txt||F")});
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, ORDEM_CARREGAMENTO, CODIGO_ROTA_VISILOG, PLACA FROM "
                              "ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY SEQUENCIAL_PEDIDO")),
        (QStringList{QStringLiteral("101|3|R1|ABC-1234"), QStringLiteral("102|1|R1|ABC-1234"),
                     QStringLiteral("103|2|R1|ABC-1234"), QStringLiteral("104|1|R2|DEF5678")}));
    // The join drops orders without a manifest, and the filter drops manifest 900, which was there
    // before. The manifest keeps the plate as the route wrote it, not as the vehicle has it.
    EXPECT_EQ(
        linhas(QStringLiteral(
            "SELECT p.SEQUENCIAL_PEDIDO, p.ORDEM_CARREGAMENTO, r.CODIGO_VEICULO, r.PLACA_VEICULO, "
            "r.SEQUENCIAL_TRANSPORTADORA, r.TIPO_TRANSPORTE FROM ZORVA_VEN.PEDIDO p JOIN "
            "ZORVA_VEN.ROMANEIO r ON r.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO "
            "WHERE p.SEQUENCIAL_PEDIDO < 200 AND r.SEQUENCIAL_ROMANEIO <> 900 ORDER BY 1")),
        (QStringList{QStringLiteral("101|3|7|ABC-1234|33|TE"), QStringLiteral("102|1|7|ABC-1234|33|TE"),
                     QStringLiteral("103|2|7|ABC-1234|33|TE"), QStringLiteral("104|1|8|DEF5678|33|TE")}));
}

// What passes is imported and committed; what does not is listed from the table, by order.
TEST_P(ImportaVisilog, APartialImportKeepsWhatPassedAndListsTheRest) {
    // Asking for the next value uses one up. If this draw gives n, the four routes take n + 1 to n
    // + 4 and the draw at the end gives n + 5, which holds only if the two routes that make no
    // manifest draw a number as well.
    const qint64 romaneiosAntes = proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"));
    const qint64 resultado =
        importa(lista({rota(QString(), QStringLiteral("R9"), {{105, 1}, {106, 2}}),
                       rota(QStringLiteral("ABC-1234"), QStringLiteral("1"), {{101, 1}, {150, 2}, {160, 3}}),
                       rota(QStringLiteral("DEF5678"), QStringLiteral("2"), {{201, 1}, {151, 2}}),
                       rota(QStringLiteral("ZZZ9999"), QStringLiteral("3"), {{102, 1}})}));
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(dialogs().texts(), QStringList{comInconsistencias});
    EXPECT_EQ(dialogs().messages().value(0).icon, Dialogs::Icon::Error);
    // Read back from the table, by order: the route without plate (order 0) consumed a manifest number.
    const QStringList lista = inconsistencias(*m_importacao);
    ASSERT_EQ(lista.size(), 6) << lista.join(u'\n').toStdString();
    // The refused route is one line under its code; its orders 105 and 106 are not listed one by
    // one.
    EXPECT_EQ(lista[0], QStringLiteral("0||Placa não Cadastrada para a Rota: R9"));
    EXPECT_EQ(lista[1], QStringLiteral("0|ZZZ9999|Veículo não cadastrado."));
    EXPECT_EQ(lista[2], QStringLiteral("150|ABC-1234|O pedido está cancelado ou reprovado."));
    EXPECT_EQ(lista[3], QStringLiteral("151|DEF5678|O pedido está cancelado ou reprovado."));
    EXPECT_EQ(lista[4], QStringLiteral("160|ABC-1234|O pedido já está vinculado ao romaneio 900."));
    EXPECT_EQ(lista[5], QStringLiteral("201|DEF5678|O pedido não é da empresa selecionada."));
    // Route 1 and the route of the unknown vehicle (vehicle 0) have manifests; route 2 linked nothing.
    EXPECT_EQ(linhas(QStringLiteral("SELECT CODIGO_VEICULO, PLACA_VEICULO FROM ZORVA_VEN.ROMANEIO "
                                    "WHERE SEQUENCIAL_ROMANEIO <> 900 ORDER BY SEQUENCIAL_ROMANEIO")),
              (QStringList{QStringLiteral("7|ABC-1234"), QStringLiteral("0|ZZZ9999")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO "
                                    "ORDER BY SEQUENCIAL_PEDIDO")),
              (QStringList{QStringLiteral("101"), QStringLiteral("102")}));
    // Four routes drew four manifest numbers.
    EXPECT_EQ(proximoValor(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")), romaneiosAntes + 5);
    // The earlier rows of the refused orders went; the rows of the import stay, committed.
    EXPECT_EQ(linhas(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_INCONSIS WHERE "
                                    "DESCRICAO_INCONSISTENCIA = 'antiga'")),
              QStringList{QStringLiteral("0")});
}

// A plate no vehicle has is the route's only fault: the route is imported with vehicle 0, its orders linked
// in loading order, and the operator is shown the vehicle on the list instead of a success.
TEST_P(ImportaVisilog, AnUnknownVehicleKeepsItsRouteAndIsListed) {
    const qint64 resultado =
        importa(lista({rota(QStringLiteral("ZZZ9999"), QStringLiteral("5"), {{101, 2}, {102, 1}})}));
    EXPECT_EQ(resultado, 0);
    EXPECT_EQ(dialogs().texts(), QStringList{comInconsistencias});
    EXPECT_EQ(inconsistencias(*m_importacao),
              QStringList{QStringLiteral("0|ZZZ9999|Veículo não cadastrado.")});
    EXPECT_EQ(
        linhas(QStringLiteral("SELECT r.CODIGO_VEICULO, r.PLACA_VEICULO, p.SEQUENCIAL_PEDIDO, "
                              "p.ORDEM_CARREGAMENTO FROM ZORVA_VEN.PEDIDO p JOIN ZORVA_VEN.ROMANEIO r ON "
                              "r.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO WHERE r.SEQUENCIAL_ROMANEIO "
                              "<> 900 ORDER BY p.SEQUENCIAL_PEDIDO")),
        (QStringList{QStringLiteral("0|ZZZ9999|101|1"), QStringLiteral("0|ZZZ9999|102|2")}));
    EXPECT_EQ(linhas(QStringLiteral("SELECT SEQUENCIAL_PEDIDO, CODIGO_ROTA_VISILOG FROM "
                                    "ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO ORDER BY SEQUENCIAL_PEDIDO")),
              (QStringList{QStringLiteral("101|R5"), QStringLiteral("102|R5")}));
}

// The progress bar counts the routes as they are imported, and the panel is gone before the outcome is
// told.
TEST_P(ImportaVisilog, TheProgressBarCountsTheRoutes) {
    importa(lista({rota(QString(), QStringLiteral("R9"), {{105, 1}}),
                   rota(QStringLiteral("ABC-1234"), QStringLiteral("1"), {{101, 1}, {102, 2}}),
                   rota(QStringLiteral("DEF5678"), QStringLiteral("2"), {{103, 1}})}));
    // The bar reaches 3 although the first route, without a plate, is not imported: it counts
    // routes dealt with. The maximum is set after the panel is shown, and each step of the bar is
    // followed by a refresh.
    EXPECT_EQ(progresso().events,
              (QStringList{QStringLiteral("pos 0"), QStringLiteral("label Importando as rotas..."),
                           QStringLiteral("show"), QStringLiteral("refresh"), QStringLiteral("max 3"),
                           QStringLiteral("pos 1"), QStringLiteral("refresh"), QStringLiteral("pos 2"),
                           QStringLiteral("refresh"), QStringLiteral("pos 3"), QStringLiteral("refresh"),
                           QStringLiteral("hide")}));
    // A list that cannot be imported leaves no panel behind.
    progresso().events.clear();
    // The second route has no plate, code or orders. The list itself is readable, as max 2 shows,
    // and the import breaks off on that route: the bar stays at 1 and the panel is still hidden.
    importa(lista({rota(QStringLiteral("ABC-1234"), QStringLiteral("1"), {{104, 1}}),
                   QStringLiteral(R"({"ROT_PLACA":"","ROT_LISTPED":[]})")}));
    EXPECT_EQ(progresso().events,
              (QStringList{QStringLiteral("pos 0"), QStringLiteral("label Importando as rotas..."),
                           QStringLiteral("show"), QStringLiteral("refresh"), QStringLiteral("max 2"),
                           QStringLiteral("pos 1"), QStringLiteral("refresh"), QStringLiteral("hide")}));
    EXPECT_TRUE(dialogs().texts().value(0).startsWith(falhou)) << dialogs().texts().join(u'\n').toStdString();
}

// Nothing to import is said as such, and leaves nothing behind; a list that cannot be read is a failure
// with what came back, and leaves nothing either.
TEST_P(ImportaVisilog, EmptyOrUnreadableListsImportNothing) {
    const QString antes = tabelas();
    // A route with a plate but no orders counts as nothing to import, like an empty list. The
    // order without PED_ROTA gets through the parser and fails in the import itself, so its
    // message names the order and not its place in the list.
    const struct {
        QString texto;
        QString mensagem;
    } cases[] = {
        {QStringLiteral("[ ]"), semRotasVisilog},
        {QStringLiteral("[]\r\n"), semRotasVisilog},
        {lista({rota(QStringLiteral("ABC-1234"), QStringLiteral("1"), {})}), semRotasVisilog},
        {QStringLiteral("<html>Service Unavailable</html>"),
         falhou +
             QStringLiteral(
                 "O serviço de rotas não devolveu uma lista de rotas: <html>Service Unavailable</html>")},
        {QStringLiteral(R"([{"ROT_PLACA":"ABC-1234","ROT_LISTPED":[{"PED_DOC":101,"PED_ROTA_SEQ":1}]}])"),
         falhou + QStringLiteral("O pedido 101 da rota não tem PED_ROTA.")},
        {QStringLiteral(R"([{"ROT_PLACA":"ABC-1234","ROT_LISTPED":[{"PED_DOC":"101.5","PED_ROTA_SEQ":1}]}])"),
         falhou + QStringLiteral("Rota 1, pedido 1: PED_DOC não é um número inteiro (101.5).")},
    };
    for (const auto& c : cases) {
        // Nothing to import and a failure both give -1; the message alone tells them apart.
        EXPECT_EQ(importa(c.texto), -1) << c.texto.toStdString();
        EXPECT_EQ(dialogs().texts(), QStringList{c.mensagem}) << c.texto.toStdString();
        EXPECT_EQ(tabelas(), antes) << c.texto.toStdString();
    }
}

// A route service that nests its list 100,000 levels deep (about 200 KB) does not take the host down: the
// list is refused whole, with the reason, wherever the nesting is, and nothing of it is imported.
TEST_P(ImportaVisilog, AListNestedDeeperThanTheBoundIsRefusedAndImportsNothing) {
    ServicoRotasVisilog servico;
    servico.start();
    // buscaRotasVisilog is given the user, the dates and the progress panel, but no address: the
    // three variables have to be in place before it is called.
    const EnvironmentValue endereco("ZORVA_VISILOG_URL", QByteArray::fromStdString(servico.baseUrl()));
    const EnvironmentValue conta("ZORVA_VISILOG_CONTA", "4321");
    const EnvironmentValue local("ZORVA_VISILOG_LOCAL", "SPO");
    // 100,000 opening and 100,000 closing brackets around one digit, 200,001 characters. The
    // brackets balance, so the depth is what there is to refuse.
    const QString profundo = QString(100000, u'[') + u'1' + QString(100000, u']');
    const QString antes = tabelas();
    // The nesting stands in turn for the whole list, a plate, the list of orders and an order
    // number, so a bound checked at one place of the structure would not be enough. Inside the
    // loop, lista is this text and hides the helper of that name.
    for (const QString& lista :
         {profundo, QStringLiteral(R"([{"ROT_PLACA":%1}])").arg(profundo),
          QStringLiteral(R"([{"ROT_PLACA":"ABC-1234","ROT_LISTPED":%1}])").arg(profundo),
          QStringLiteral(R"([{"ROT_PLACA":"ABC-1234","ROT_LISTPED":[{"PED_DOC":%1,"PED_ROTA_SEQ":1}]}])")
              .arg(profundo)}) {
        const QString inicio = lista.left(60);
        servico.responde({.resultado = lista});
        const QString rotas =
            buscaRotasVisilog({.usuario = QStringLiteral("operador"), .senha = QStringLiteral("x")},
                              QStringLiteral("01/12/2026"), QStringLiteral("15/12/2026"), progresso());
        // The list must arrive uncut, so that the refusal below is the import's answer to the
        // depth and not the effect of a shortened text.
        ASSERT_EQ(rotas.size(), lista.size()) << inicio.toStdString();
        EXPECT_EQ(importa(rotas), -1) << inicio.toStdString();
        EXPECT_EQ(
            dialogs().texts(),
            QStringList{
                falhou +
                QStringLiteral("A lista de rotas do serviço de rotas tem mais de 64 níveis de aninhamento.")})
            << inicio.toStdString();
        EXPECT_EQ(tabelas(), antes) << inicio.toStdString();
    }
}

/*
 * Hands orders over to a scripted platform and checks what it received, what the database kept and
 * which lines the operator saw. enviaPedido walks from the customer's type down to the order's
 * items, and an id returned by one step goes into the body or address of a later one. A record
 * that already has an ID_INTEGRACAO_RAVEX is not sent again, so the tests decide what goes out by
 * setting or clearing that column. Without jaAutenticado the first request is a login. The
 * hand-over is recorded in PEDIDO_INTEGRACAO only after the last step succeeds.
 */
#include "monitoramentotest.h"
#include "trocamonitoramento.h"

#include <QSqlDatabase>

namespace {

class EnvioPedido : public MonitoramentoTest {
protected:
    // Labels each id with its kind, since the union would otherwise mix them. The sorting goes by
    // label and id, so expected lists are alphabetical and do not follow the order of sending.
    QStringList idsRavex() {
        return linhas(QStringLiteral(
            "SELECT 'tipo', ID_INTEGRACAO_RAVEX FROM ZORVA_FIN.TIPO_CLIENTE WHERE SEQUENCIAL_TIPO_CLIENTE = "
            "50 "
            "UNION ALL SELECT 'cliente', ID_INTEGRACAO_RAVEX FROM ZORVA_FIN.CLIENTE WHERE CODIGO_CLIENTE = "
            "500 "
            "UNION ALL SELECT 'produto', ID_INTEGRACAO_RAVEX FROM ZORVA_VEN.PRODUTO WHERE SEQUENCIAL_PRODUTO "
            "IN (301, 302) UNION ALL SELECT 'pedido', ID_INTEGRACAO_RAVEX FROM ZORVA_VEN.PEDIDO WHERE "
            "SEQUENCIAL_PEDIDO = 101 UNION ALL SELECT 'item', ID_INTEGRACAO_RAVEX FROM ZORVA_VEN.ITEM_PEDIDO "
            "WHERE SEQUENCIAL_PEDIDO = 101 ORDER BY 1, 2"));
    }
    // One row per recorded hand-over; an empty list means that the operation stopped before its
    // end.
    QStringList entregues() {
        return linhas(
            QStringLiteral("SELECT SEQUENCIAL_PEDIDO, SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO "
                           "FROM ZORVA_VEN.PEDIDO_INTEGRACAO ORDER BY 1"));
    }
};

} // namespace

// A new order takes its customer's type, its customer, its products, itself and its items to the
// platform, in that order, and each keeps the id the platform gave it.
TEST_P(EnvioPedido, SendsWhatThePlatformDoesNotKnowAndKeepsItsIds) {
    // jaAutenticado is not called here, so the token has to be fetched first.
    enviaPedido(101);
    // The platform numbers its answers in one series. The login takes 1 as token-1, the customer
    // type gets id-2, the customer id-3, the products id-4 and id-5, the order id-6 and the items
    // id-7 and id-8. That is why the item addresses contain id-6.
    EXPECT_EQ(pedidos(),
              (QStringList{"POST /oauth/token", "POST /api/grupos-referencia", "POST /api/pontos-referencia",
                           "POST /api/produtos", "POST /api/produtos", "POST /api/pedidos",
                           "POST /api/pedidos/id-6/itens", "POST /api/pedidos/id-6/itens"}));
    // The ids link the bodies: the customer carries the group's id-2, the order carries the
    // customer's id-3, and the items carry id-4 and id-5 of their products. Numbers travel as JSON
    // strings, such as "5.2".
    const QStringList esperados = {
        R"({"nome":"SUPERMERCADO"})",
        R"({"codigo":"500","tipoPessoa":"F","cnPjCpf":"44555666000177","numeroIdentificacao":"1234567",)"
        R"("nome":"MERCADO BOM PRECO LTDA","telefone":"6533221100","email":"compras@bompreco.com",)"
        R"("contato":"compras@bompreco.com","endereco":"RUA DA ENTREGA, 99","complemento":"","bairro":" ",)"
        R"("cep":"78000300","latitude":"0","longitude":"0","grupoReferenciaId":"id-2"})",
        R"({"codigo":"P301","descricao":"ARROZ 5KG","unidade":"UN","pesoLiquido":"5","pesoBruto":"5.2"})",
        R"({"codigo":"P302","descricao":"CARNE","unidade":"KG","pesoLiquido":"1","pesoBruto":"1"})",
        // The weight of all the items (25 + 7.25), not of the first product alone.
        R"({"numero":"101","estimativaEntrega":"2026-12-16T14:00:00.000Z","dataPedido":)"
        R"("2026-12-10T08:30:00.000Z","pesoBruto":"32.25","pesoLiquido":"32.25","valorPedido":"1234.5",)"
        R"("observacoes":"FRAGIL","unidadeId":"unidade-1","pontoReferenciaId":"id-3"})",
        R"({"quantidade":"10","valorUnitario":"98.75","produtoId":"id-4"})",
        R"({"quantidade":"7.25","valorUnitario":"1234.5","produtoId":"id-5"})",
    };
    // The first body belongs to the login and is skipped.
    EXPECT_EQ(corpos().mid(1), esperados);
    // The login is skipped here too, since the token exists only after it.
    for (const RequisicaoRecebida& requisicao : plataforma().requisicoes().mid(1)) {
        EXPECT_EQ(requisicao.cabecalho("Content-Type"), "application/json");
        EXPECT_EQ(requisicao.cabecalho("Authorization"), "Bearer token-1");
    }
    EXPECT_EQ(idsRavex(), (QStringList{"cliente|id-3", "item|id-7", "item|id-8", "pedido|id-6",
                                       "produto|id-4", "produto|id-5", "tipo|id-2"}));
    EXPECT_EQ(entregues(), QStringList{"101|F|E|API"});
    // The line for the order itself comes after those of its items, so it stands for the complete
    // hand-over. The items are named by their own keys, 1011 and 1012.
    EXPECT_EQ(
        saida().de(CorLog::Sucesso),
        (QStringList{"Tipo de Cliente enviado com sucesso...", "Ponto de Referência enviado com sucesso...",
                     "Produto: P301 enviado com sucesso!", "Produto: P302 enviado com sucesso!",
                     "Itens do Pedido: 1011 enviado com sucesso...",
                     "Itens do Pedido: 1012 enviado com sucesso...", "Pedido integrado com sucesso..."}));
    EXPECT_TRUE(saida().de(CorLog::Falha).isEmpty());
    // A finished step has 0 in its fourth field, where a pending one has 1. The last field differs
    // by step: the platform's id for the customer and the order, the product code for products,
    // the item key for items, and nothing for the customer type.
    EXPECT_EQ(
        logIntegracao(),
        (QStringList{
            "Authenticate|Atualização Token INCLUSÃO|Integração Concluida|0|0",
            "enviarGrupoReferencia|Confirmação de Envio do Grupo de Referência Concluído INCLUSÃO|"
            "Integração Concluida|0|",
            "enviarPontoReferencia|Envio de Ponto de Referência Concluído INCLUSÃO|Integração "
            "Concluida|0|id-3",
            "enviarProdutos|Envio de Produto Concluído INCLUSÃO|Integração Concluida|0|P301",
            "enviarProdutos|Envio de Produto Concluído INCLUSÃO|Integração Concluida|0|P302",
            "enviarPedido|Confirmação de Envio do Pedido Concluído INCLUSÃO|Integração Concluida|0|id-6",
            "enviarItensPedido|Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|Integração "
            "Concluida|0|1011",
            "enviarItensPedido|Confirmação de Envio de Itens do Pedido Concluído INCLUSÃO|Integração "
            "Concluida|0|1012",
        }));
}

// An order the platform knows entirely sends nothing; its hand-over is recorded once, and an earlier
// row in another situation ends as sent.
TEST_P(EnvioPedido, AnIntegratedOrderOnlyRecordsItsHandOver) {
    jaAutenticado();
    enviaPedido(102);
    // Repeating the hand-over must not add a second row.
    enviaPedido(102);
    EXPECT_TRUE(pedidos().isEmpty()) << pedidos().join(u' ').toStdString();
    EXPECT_EQ(entregues(), QStringList{"102|F|E|API"});
    // Puts the recorded row into another situation and gives it a file name. The next hand-over
    // sets the situation back to E but leaves X.TXT in place, so the row is updated and not
    // replaced.
    executa(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO_INTEGRACAO SET SITUACAO_INTEGRACAO = 'P', NOME_ARQUIVO = 'X.TXT'"));
    enviaPedido(102);
    EXPECT_EQ(entregues(), QStringList{"102|F|E|X.TXT"});
    // The message appears at each of the three hand-overs, although only one row exists.
    EXPECT_EQ(saida().de(CorLog::Sucesso), QStringList(3, QStringLiteral("Pedido integrado com sucesso...")));
    EXPECT_TRUE(logIntegracao().isEmpty());
}

// A hand-over without an order of the company shows why and sends nothing.
TEST_P(EnvioPedido, AHandOverWithoutAnOrderSendsNothing) {
    jaAutenticado();
    // Zero, 999 and 201 end with the same message, which names company 1. The numbers are doubles,
    // and QString::arg writes 999.0 as 999.
    for (const double pedido : {0.0, 999.0, 201.0}) {
        // Clears the lines of the previous round, so exactly one message is expected per number.
        saida().linhas.clear();
        enviaPedido(pedido);
        EXPECT_EQ(
            saida().de(CorLog::Falha),
            QStringList{QStringLiteral("Atenção! Falha no Envio do Pedido - pedido %1 não encontrado na "
                                       "empresa 1, verique no console de integração")
                            .arg(pedido)});
    }
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_TRUE(entregues().isEmpty());
    EXPECT_TRUE(logIntegracao().isEmpty());
}

// Each send that fails shows its reason in red; what was sent before keeps its id, nothing after it goes,
// and the hand-over is not recorded. A send that must succeed stops the operation, which the console logs.
TEST_P(EnvioPedido, AFailedSendStopsTheHandOver) {
    // caminho is a pattern, as the [^/]+ in the items address shows. enviados counts the requests
    // up to and including the failing one: 1 for the customer type, 3 for the first product (type,
    // customer, product), 5 for the order after both products, 6 for its first item. log holds the
    // rows marked as pending, which only the customer type leaves. Status 201 is a failure even
    // with success true and an id, and so is the text "false" in place of a boolean.
    const struct {
        const char* caminho;
        RespostaPlataforma resposta;
        const char* falha;
        int enviados;
        QStringList log;
    } casos[] = {
        {"/api/grupos-referencia",
         {.status = 400, .corpo = R"({"success":false,"message":"nome inválido"})"},
         R"(Atenção! Falha no Envio do Grupo de Referência - {"success":false,"message":"nome inválido"}, )"
         "verifique no console de integração",
         1,
         {"enviarGrupoReferencia|Envio de Grupo de Referência Pendente INCLUSÃO|Integração Pendente "
          "(Cliente)|1|0"}},
        // A success without an id is no success: the record would be created again at every hand-over.
        {"/api/produtos",
         {.corpo = R"({"success":true,"data":""})"},
         R"(Atenção! Falha no Envio do Produto - {"success":true,"data":""}, verifique no console de integração)",
         3,
         {}},
        {"/api/pedidos",
         {.corpo = R"({"success":"false","data":"x"})"},
         R"(Atenção! Falha no Envio do Pedido - {"success":"false","data":"x"}, verique no console de integração)",
         5,
         {}},
        {"/api/pedidos/[^/]+/itens",
         {.status = 201, .corpo = R"({"success":true,"data":"item-1"})"},
         R"(Atenção! Falha no Envio de Itens do Pedido - {"success":true,"data":"item-1"}, verifique no )"
         "console de integração",
         6,
         {}},
    };
    // With a token already there, no login enters the request counts.
    jaAutenticado();
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.caminho);
        executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_LOG"));
        // The steps before a failure keep their new ids, and the next round would skip those
        // records and send fewer requests than expected. Only ids of the form 'id-%' are cleared,
        // so ids in another form stay.
        for (const char* tabela : {"ZORVA_FIN.TIPO_CLIENTE", "ZORVA_FIN.CLIENTE", "ZORVA_VEN.PRODUTO",
                                   "ZORVA_VEN.PEDIDO", "ZORVA_VEN.ITEM_PEDIDO"})
            executa(QStringLiteral(
                        "UPDATE %1 SET ID_INTEGRACAO_RAVEX = NULL WHERE ID_INTEGRACAO_RAVEX LIKE 'id-%'")
                        .arg(QString::fromLatin1(tabela)));
        // Forgets the requests of the round before, since enviados counts a single hand-over.
        plataforma().esqueceRequisicoes();
        saida().linhas.clear();
        plataforma().responde("POST", caso.caminho, caso.resposta);
        enviaPedido(101);
        // Replaces the failing answer, so that later rounds get past this step. id-novo also
        // matches 'id-%' and is cleared with the other ids.
        plataforma().responde("POST", caso.caminho, {.corpo = R"({"success":true,"data":"id-novo"})"});
        EXPECT_EQ(saida().de(CorLog::Falha), QStringList{QString::fromUtf8(caso.falha)});
        EXPECT_EQ(plataforma().requisicoes().size(), caso.enviados);
        EXPECT_TRUE(entregues().isEmpty());
        EXPECT_EQ(logIntegracao().filter(QStringLiteral("Pendente")), caso.log);
    }
}

// Values the platform gave go into addresses percent-encoded.
TEST_P(EnvioPedido, AnIdInAnAddressIsEncoded) {
    jaAutenticado();
    // Slash, question mark and hash would each change the structure of an address if they went in
    // unencoded.
    executa(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET ID_INTEGRACAO_RAVEX = 'ped/1?x=2 #' WHERE SEQUENCIAL_PEDIDO = 101"));
    // The type, the customers and the products all get an id, and the order has one from above, so
    // just the two items are left to send.
    executa(QStringLiteral("UPDATE ZORVA_FIN.TIPO_CLIENTE SET ID_INTEGRACAO_RAVEX = 'g'"));
    executa(QStringLiteral("UPDATE ZORVA_FIN.CLIENTE SET ID_INTEGRACAO_RAVEX = 'c'"));
    executa(QStringLiteral("UPDATE ZORVA_VEN.PRODUTO SET ID_INTEGRACAO_RAVEX = 'p'"));
    enviaPedido(101);
    ASSERT_EQ(plataforma().requisicoes().size(), 2);
    // alvo is the address as it was sent and caminho is its decoded form. In the former / became
    // %2F, ? became %3F, = became %3D, the space %20 and # %23.
    EXPECT_EQ(plataforma().requisicoes().first().alvo, "/api/pedidos/ped%2F1%3Fx%3D2%20%23/itens");
    EXPECT_EQ(plataforma().requisicoes().first().caminho, QStringLiteral("/api/pedidos/ped/1?x=2 #/itens"));
    EXPECT_EQ(entregues(), QStringList{"101|F|E|API"});
}

// With another platform on company 1 the hand-over runs that platform's checks and login and sends no
// order: it stops with its reason, which the console logs.
TEST_P(EnvioPedido, AnotherPlatformSendsNoOrder) {
    // The layout is changed before FormShow, so the hand-over runs with T where Ravex needs X.
    executa(
        QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET LAYOUT_INTEGRACAO = 'T', ID_API_CARGA_TRAFEGUS = 1, "
                       "CODIGO_PGR_PADRAO = 'PGR-1' WHERE CODIGO_EMPRESA = 1"));
    troca().FormShow();
    enviaPedido(101);
    EXPECT_TRUE(pedidos().isEmpty());
    // The reason appears in black as the one line of output, unlike a failed send, which is shown
    // as CorLog::Falha.
    EXPECT_EQ(saida().linhas, QStringList{QStringLiteral(
                                  "preto|Atenção! Esta operação só é feita com a plataforma Ravex (layout de "
                                  "integração \"X\").")});
    // The stopped login is still logged as pending, and the check below requires its pointer to
    // stay empty.
    EXPECT_EQ(logIntegracao(),
              QStringList{QStringLiteral("Authenticate|INCLUSÃO|Integração Pendente (Cliente)|1|0")});
    EXPECT_EQ(valor(QStringLiteral("SELECT PONTEIRO_INTEGRACAO FROM ZORVA_MAT.INTEGRACAO_RECURSO WHERE "
                                   "NOME_RECURSO = 'Authenticate'")),
              QString());
    EXPECT_TRUE(entregues().isEmpty());
}

// An id the platform gives must have a record to be kept in, or the next hand-over creates the record on
// the platform again. A customer without a customer type sends no group at all; a product gone before its
// id is written back is a failed send, not a success.
TEST_P(EnvioPedido, AnIdWithNowhereToBeKeptIsAFailure) {
    jaAutenticado();
    // First half: the customer loses its type, so the group's id would have no row to be stored
    // in. The operation stops before any request.
    executa(QStringLiteral(
        "UPDATE ZORVA_FIN.CLIENTE SET SEQUENCIAL_TIPO_CLIENTE = NULL WHERE CODIGO_CLIENTE = 500"));
    enviaPedido(101);
    EXPECT_TRUE(pedidos().isEmpty());
    EXPECT_EQ(saida().de(CorLog::Falha),
              QStringList{QStringLiteral(
                  "Atenção! Falha no Envio do Grupo de Referência - o cliente 500 não tem tipo "
                  "de cliente; nada foi enviado à plataforma, verifique no console de "
                  "integração")});
    EXPECT_EQ(logIntegracao(),
              QStringList{QStringLiteral("enviarGrupoReferencia|Envio de Grupo de Referência "
                                         "Pendente INCLUSÃO|Integração Pendente (Cliente)|1|0")});

    // Gives the type back, so the second hand-over passes the group and reaches the products.
    executa(QStringLiteral(
        "UPDATE ZORVA_FIN.CLIENTE SET SEQUENCIAL_TIPO_CLIENTE = 50 WHERE CODIGO_CLIENTE = 500"));
    saida().linhas.clear();
    // The antes callback runs while the request is being answered. Product 301 is therefore still
    // there when it is sent and gone when its id is to be written.
    plataforma().responde("POST", "/api/produtos",
                          {.corpo = R"({"success":true,"data":"produto-novo"})", .antes = [this] {
                               const QString nome = QStringLiteral("test.outra.estacao");
                               {
                                   // The deletion uses a connection of its own, as another
                                   // workstation would. The inner block destroys the QSqlDatabase
                                   // object before removeDatabase, because Qt warns about a
                                   // connection that is still in use when it is removed.
                                   QSqlDatabase outra = host().openConnection(nome);
                                   host().exec(outra, QStringLiteral("DELETE FROM ZORVA_VEN.PRODUTO WHERE "
                                                                     "SEQUENCIAL_PRODUTO = 301"));
                               }
                               QSqlDatabase::removeDatabase(nome);
                           }});
    enviaPedido(101);
    // The message names both the id that was lost and the key that was not found, so the record on
    // the platform can be traced.
    EXPECT_EQ(saida().de(CorLog::Falha),
              QStringList{QStringLiteral(
                  "Atenção! Falha no Envio do Produto - o id produto-novo que a plataforma deu "
                  "não foi gravado: nenhum registro com a chave 301, verifique no console de "
                  "integração")});
    // The failure at the first product keeps the order and its items from being sent.
    EXPECT_EQ(pedidos().filter(QStringLiteral("/api/pedidos")), QStringList());
    EXPECT_TRUE(entregues().isEmpty());
}

INSTANTIATE_FOR_BOTH_BACKENDS(EnvioPedido);

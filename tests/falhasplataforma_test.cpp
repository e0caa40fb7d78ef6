#include "messagecapture.h"
#include "monitoramentotest.h"
#include "testhelpers.h"
#include "trocamonitoramento.h"

#include <QSet>

namespace {

class FalhasPlataforma : public MonitoramentoTest {
protected:
    void SetUp() override {
        MonitoramentoTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        troca().timeout = 400;
    }
    // Points every resource at a port where nothing listens.
    void semPlataforma() {
        PlataformaMonitoramento fechada;
        fechada.start();
        const QString porta = QString::number(fechada.port());
        fechada.stop();
        executa(QStringLiteral(
                    "UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = REPLACE(STORED_PROCEDURE, "
                    "'%1', '%2')")
                    .arg(QString::number(plataforma().port()), porta));
    }
};

} // namespace

// A platform that does not answer, answers too slowly or drops the connection ends the operation with
// the reason in red; the console logs the stop, and nothing of the record is kept.
TEST_P(FalhasPlataforma, NoAnswerEndsTheOperationWithItsReason) {
    jaAutenticado();
    const struct {
        const char* nome;
        RespostaPlataforma resposta;
        const char* razao;
        const char* situacao;
    } casos[] = {
        {"lenta",
         {.corpo = R"({"success":true,"data":"x"})", .demora = std::chrono::seconds(5)},
         "Tempo limite de 400 ms esgotado aguardando resposta de http://127.0.0.1:",
         "ERRO DESCONHECIDO"},
        {"conexão derrubada",
         {.corpo = R"({"success":true,"data":"x"})", .derrubaConexao = true},
         "",
         "ERRO DESCONHECIDO"},
        {"fora do ar",
         {.status = 503, .corpo = "<h1>503</h1>", .tipo = "text/html"},
         "<h1>503</h1>",
         "ERRO DESCONHECIDO"},
        // The platform answered 200, but not what a success is: the failure is logged as the system's own.
        {"resposta que não é JSON", {.corpo = "sucesso"}, "sucesso", "Integração Pendente (Cliente)"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        saida().linhas.clear();
        executa(QStringLiteral("DELETE FROM ZORVA_MAT.INTEGRACAO_LOG"));
        plataforma().responde("POST", "/api/grupos-referencia", caso.resposta);
        EXPECT_TRUE(enviaPedido(101));
        const QStringList falhas = saida().de(CorLog::Falha);
        ASSERT_EQ(falhas.size(), 1);
        EXPECT_TRUE(
            falhas.first().startsWith(QStringLiteral("Atenção! Falha no Envio do Grupo de Referência - ") +
                                      QString::fromUtf8(caso.razao)))
            << falhas.first().toStdString();
        EXPECT_EQ(saida().linhas.last(), QStringLiteral("preto|Operação interrompida."));
        EXPECT_EQ(valor(QStringLiteral("SELECT ID_INTEGRACAO_RAVEX FROM ZORVA_FIN.TIPO_CLIENTE WHERE "
                                       "SEQUENCIAL_TIPO_CLIENTE = 50")),
                  QString());
        EXPECT_EQ(
            logIntegracao(),
            QStringList{QStringLiteral("enviarGrupoReferencia|Envio de Grupo de Referência Pendente INCLUSÃO|"
                                       "%1|1|0")
                            .arg(QString::fromUtf8(caso.situacao))});
    }
    // The next operation runs as usual.
    plataforma().responde("POST", "/api/grupos-referencia",
                          {.corpo = R"({"success":true,"data":"grupo-1"})"});
    saida().linhas.clear();
    EXPECT_TRUE(enviaPedido(101));
    EXPECT_EQ(saida().linhas.last(), QStringLiteral("verde|Pedido integrado com sucesso..."));
}

TEST_P(FalhasPlataforma, AnUnreachablePlatformStopsAtTheLogin) {
    semPlataforma();
    EXPECT_TRUE(enviaPedido(101));
    const QStringList falhas = saida().de(CorLog::Falha);
    ASSERT_EQ(falhas.size(), 1);
    EXPECT_TRUE(
        falhas.first().startsWith(QStringLiteral("Erro ao executar Conexão recusada por http://127.0.0.1:")))
        << falhas.first().toStdString();
    EXPECT_EQ(troca().vIdentificador, QStringLiteral("Validação Token Pendente"));
    EXPECT_TRUE(logIntegracao().isEmpty());
}

// A request carries its body, its type and the bearer token; the credentials of the account go nowhere
// but into the login.
TEST_P(FalhasPlataforma, RequestsCarryNothingButWhatTheyNeed) {
    EXPECT_TRUE(enviaPedido(101));
    const QSet<QByteArray> transporte = {
        "host", "content-length", "connection", "accept-encoding", "accept-language", "user-agent"};
    for (const RequisicaoRecebida& requisicao : plataforma().requisicoes()) {
        SCOPED_TRACE(requisicao.caminho.toStdString());
        QSet<QByteArray> nomes;
        for (const auto& [nome, valor] : requisicao.cabecalhos) {
            nomes.insert(nome.toLower());
            EXPECT_FALSE(valor.contains("usuario.ravex") || valor.contains("Senha")) << nome.toStdString();
        }
        const bool login = requisicao.caminho == QLatin1String("/oauth/token");
        const QSet<QByteArray> proprios =
            login ? QSet<QByteArray>{"content-type"} : QSet<QByteArray>{"content-type", "authorization"};
        EXPECT_EQ(nomes - transporte, proprios);
        EXPECT_EQ(requisicao.corpo.contains("Senha"), login);
    }
}

// A time-out setting that is not a positive number is the default, and the log names the setting.
TEST_P(FalhasPlataforma, ATimeOutThatIsNotAPositiveNumberIsTheDefaultAndIsLogged) {
    const EnvironmentValue valor("ZORVA_MONITORAMENTO_TIMEOUT_MS", "trinta");
    MessageCapture capture;
    const TrocaMonitoramento outra(module().Database1, saida());
    EXPECT_EQ(outra.timeout, 30000);
    EXPECT_TRUE(capture.contains(QStringLiteral("ZORVA_MONITORAMENTO_TIMEOUT_MS não é um número positivo de "
                                                "milissegundos; vale o padrão de 30000 ms.")))
        << capture.messages().join(u'\n').toStdString();
}

INSTANTIATE_FOR_BOTH_BACKENDS(FalhasPlataforma);

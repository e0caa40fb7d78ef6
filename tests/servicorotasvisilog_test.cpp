#include "errors.h"
#include "messagecapture.h"
#include "progress.h"
#include "servicorotas.h"
#include "servicorotasvisilog.h"
#include "testhelpers.h"

#include <gtest/gtest.h>

namespace {

// The route service's settings point at a fake service for the test's life.
class ServicoRotas : public testing::Test {
protected:
    void SetUp() override {
        m_servico.start();
        qputenv("ZORVA_VISILOG_URL", QByteArray::fromStdString(m_servico.baseUrl()));
        qputenv("ZORVA_VISILOG_CONTA", "4321");
        qputenv("ZORVA_VISILOG_LOCAL", "SPO");
        qputenv("ZORVA_VISILOG_TIMEOUT_MS", "400");
    }
    void TearDown() override {
        for (const char* name :
             {"ZORVA_VISILOG_URL", "ZORVA_VISILOG_CONTA", "ZORVA_VISILOG_LOCAL", "ZORVA_VISILOG_TIMEOUT_MS"})
            qunsetenv(name);
        m_servico.stop();
    }
    QString busca(const QString& senha = QStringLiteral("segredo")) {
        return buscaRotasVisilog({.usuario = QStringLiteral("operador"), .senha = senha},
                                 QStringLiteral("01/12/2026"), QStringLiteral("15/12/2026"), m_progresso);
    }

    // The progress panel's calls, each with the calls the service had received by then.
    class ProgressoDaConsulta final : public Progress {
    public:
        explicit ProgressoDaConsulta(const ServicoRotasVisilog& servico) : m_servico(servico) {}
        void show() override { anota(QStringLiteral("show")); }
        void hide() override { anota(QStringLiteral("hide")); }
        void setLabel(const QString& texto) override { anota(QStringLiteral("label ") + texto); }
        void setMaximum(int) override {}
        void setPosition(int) override {}
        void refresh() override { anota(QStringLiteral("refresh")); }
        QStringList eventos;

    private:
        void anota(const QString& evento) {
            eventos << QStringLiteral("%1 (%2)").arg(evento).arg(m_servico.chamadas().size());
        }
        const ServicoRotasVisilog& m_servico;
    };

    ServicoRotasVisilog m_servico;
    ProgressoDaConsulta m_progresso{m_servico};
};

} // namespace

// The call as the service expects it; a password with quotes and markup stays inside its value.
TEST_F(ServicoRotas, AsksForThePeriodWithTheAccountAsOneJsonObject) {
    m_servico.responde({.resultado = QStringLiteral(R"([{"ROT_PLACA":"ABC1234"}])")});
    EXPECT_EQ(busca(QStringLiteral(R"(a"b\c<d&e)")), QStringLiteral(R"([{"ROT_PLACA":"ABC1234"}])"));
    ASSERT_EQ(m_servico.chamadas().size(), 1);
    const ChamadaRotas chamada = m_servico.chamadas().first();
    EXPECT_EQ(chamada.soapAction, QStringLiteral("\"http://tempuri.org/getRotasPer\""));
    EXPECT_EQ(
        chamada.seacAut,
        QStringLiteral(
            R"([{"AUT_CONTA":4321,"AUT_LOCAL":"SPO","AUT_SENHA":"a\"b\\c<d&e","AUT_USUARIO":"operador"}])"));
    EXPECT_EQ(chamada.dataInicial, QStringLiteral("01/12/2026"));
    EXPECT_EQ(chamada.dataFinal, QStringLiteral("15/12/2026"));
    EXPECT_TRUE(chamada.lote.isEmpty() && chamada.status.isEmpty() && chamada.codRota.isEmpty());
}

TEST_F(ServicoRotas, AReplyStartingWithTLosesItsFirstTwoCharacters) {
    const struct {
        const char* resultado;
        const char* lista;
    } cases[] = {{"[]", "[]"}, {"T?[]", "[]"}, {"Timeout", "meout"}, {"[{\"T\":1}]", "[{\"T\":1}]"}};
    for (const auto& c : cases) {
        m_servico.responde({.resultado = QString::fromUtf8(c.resultado)});
        EXPECT_EQ(busca(), QString::fromUtf8(c.lista)) << c.resultado;
    }
}

// The operator sees what the screen waits for before the service is asked, and the panel goes when the
// answer came, also when it was a failure.
TEST_F(ServicoRotas, TheProgressPanelShowsWhileTheServiceAnswers) {
    // The panel's calls when the service had received `antes` calls before this one.
    const auto esperados = [](int antes) {
        const QString durante = QStringLiteral(" (%1)").arg(antes);
        return QStringList{QStringLiteral("label Consultando as rotas no serviço Visilog...") + durante,
                           QStringLiteral("show") + durante, QStringLiteral("refresh") + durante,
                           QStringLiteral("hide (%1)").arg(antes + 1)};
    };
    m_servico.responde({.resultado = QStringLiteral("[]")});
    busca();
    EXPECT_EQ(m_progresso.eventos, esperados(0));
    m_progresso.eventos.clear();
    m_servico.responde({.falha = QStringLiteral("Conta bloqueada")});
    EXPECT_THROW(busca(), Error);
    EXPECT_EQ(m_progresso.eventos, esperados(1));
}

// Without the setting the whole call may take 30 s; the setting, when it is a positive number, replaces it.
TEST_F(ServicoRotas, TheTimeLimitIsThirtySecondsUnlessSet) {
    qunsetenv("ZORVA_VISILOG_TIMEOUT_MS");
    EXPECT_EQ(tempoLimiteVisilog(), 30000);
    qputenv("ZORVA_VISILOG_TIMEOUT_MS", "400");
    EXPECT_EQ(tempoLimiteVisilog(), 400);
}

// Every way the call can fail raises with the reason, and the password shows in none of them.
TEST_F(ServicoRotas, FailuresRaiseWithTheirReason) {
    const struct {
        RespostaRotas resposta;
        const char* inicio;
    } cases[] = {
        {{.falha = QStringLiteral("Conta bloqueada")},
         "O serviço de rotas recusou a consulta: Conta bloqueada"},
        {{.corpoBruto = QStringLiteral("<html><body>Erro <b>interno</body></html>"), .status = 503},
         "A resposta do serviço de rotas não é XML válido"},
        {{.corpoBruto = QStringLiteral("<ok/>")}, "A resposta do serviço de rotas não traz o resultado"},
        {{.demora = std::chrono::seconds(3)}, "Tempo limite de 400 ms esgotado"},
        // Never silent for long, yet far from done when the time-out is up: the time-out bounds the call.
        {{.gotejamento = std::chrono::milliseconds(50)}, "Tempo limite de 400 ms esgotado"},
    };
    for (const auto& c : cases) {
        m_servico.responde(c.resposta);
        const QString erro = errorText([&] { busca(); });
        EXPECT_TRUE(erro.startsWith(QString::fromUtf8(c.inicio))) << erro.toStdString();
        EXPECT_FALSE(erro.contains(QStringLiteral("segredo"))) << erro.toStdString();
    }
    m_servico.responde({});
    m_servico.aceitaConta(QStringLiteral(
        R"([{"AUT_CONTA":4321,"AUT_LOCAL":"SPO","AUT_SENHA":"outra","AUT_USUARIO":"operador"}])"));
    EXPECT_EQ(errorText([&] { busca(); }),
              QStringLiteral("O serviço de rotas recusou a consulta: Usuário ou senha inválidos."));
    EXPECT_EQ(busca(QStringLiteral("outra")), QStringLiteral("[]"));
    qunsetenv("ZORVA_VISILOG_CONTA");
    EXPECT_EQ(
        errorText([&] { busca(); }),
        QStringLiteral("A conta do serviço de rotas Visilog não está configurada (ZORVA_VISILOG_CONTA)."));
}

// A time-out that is not a positive number does not turn the time-out off: the call keeps the default,
// and the log names the setting.
TEST_F(ServicoRotas, ATimeOutThatIsNotAPositiveNumberKeepsTheDefaultAndIsLogged) {
    for (const char* valor : {"abc", "0", "-1"}) {
        qputenv("ZORVA_VISILOG_TIMEOUT_MS", valor);
        MessageCapture capture;
        EXPECT_EQ(busca(), QStringLiteral("[]")) << valor;
        EXPECT_TRUE(capture.contains(QStringLiteral("ZORVA_VISILOG_TIMEOUT_MS não é um número positivo de "
                                                    "milissegundos; vale o padrão de 30000 ms.")))
            << valor << capture.messages().join(u'\n').toStdString();
    }
}

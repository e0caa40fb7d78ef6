#include "librarysettings.h"

#include "messagecapture.h"
#include "testhelpers.h"

#include <gtest/gtest.h>
#include <optional>

// A time-out setting is a positive number of milliseconds; anything else is the default, and the log
// names the setting so that whoever set it can find the mistake.
TEST(DeploymentTimeout, IsAPositiveNumberOrTheDefaultWithAWarningNamingTheSetting) {
    const QString aviso = QStringLiteral(
        "ZORVA_TESTE_TIMEOUT_MS não é um número positivo de milissegundos; vale o padrão de 700 ms.");
    const struct {
        std::optional<QByteArray> valor;
        int milissegundos;
        bool avisa;
    } cases[] = {
        {std::nullopt, 700, false}, {"250", 250, false},  {" 250 ", 250, false}, {"abc", 700, true},
        {"0", 700, true},           {"-5", 700, true},    {"", 700, true},       {"1.5", 700, true},
        {"99999999999", 700, true}, {"250ms", 700, true},
    };
    for (const auto& c : cases) {
        const std::string nome = c.valor ? c.valor->toStdString() : "<unset>";
        std::optional<EnvironmentValue> ambiente;
        if (c.valor)
            ambiente.emplace("ZORVA_TESTE_TIMEOUT_MS", *c.valor);
        MessageCapture capture;
        EXPECT_EQ(deploymentTimeout(QStringLiteral("TESTE_TIMEOUT_MS"), 700), c.milissegundos) << nome;
        EXPECT_EQ(capture.contains(aviso), c.avisa) << nome;
    }
}

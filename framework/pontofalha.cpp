#include "pontofalha.h"

#include <QByteArray>
#include <csignal>
#include <cstdlib>
#include <cstring>

void pontoDeFalha(const char* nome) {
    static const QByteArray escolhido = qgetenv("ZORVA_PONTO_DE_FALHA");
    if (!escolhido.isEmpty() && std::strcmp(escolhido.constData(), nome) == 0)
        std::raise(SIGKILL);
}

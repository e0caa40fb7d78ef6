// The route list and the route items of the monitoring platform, as the Ravex route import reads them:
// the same reply read as both.

#include "entrada.h"
#include "errors.h"
#include "leiturarotasravex.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const QString resposta = QString::fromUtf8(bytesDaEntrada(dados, tamanho));
    try {
        leRotas(resposta);
    } catch (const Error&) {
    }
    try {
        leItens(resposta);
    } catch (const Error&) {
    }
    return 0;
}

// The route list the Visilog route service returns.

#include "entrada.h"
#include "errors.h"
#include "rotasvisilog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    try {
        leRotasVisilog(QString::fromUtf8(bytesDaEntrada(dados, tamanho)));
    } catch (const Error&) {
    }
    return 0;
}

// The Visilog route service's SOAP reply: its result read out of the XML, then as the route list.

#include "entrada.h"
#include "errors.h"
#include "rotasvisilog.h"
#include "servicorotasvisilog.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    try {
        leRotasVisilog(rotasDaRespostaVisilog(bytesDaEntrada(dados, tamanho)));
    } catch (const Error&) {
    }
    return 0;
}

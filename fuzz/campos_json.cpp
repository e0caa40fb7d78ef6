// The walk over a monitoring platform's reply, and the reply with its secrets blanked for the log: the
// input's first line is the member asked for, the rest the reply.

#include "camposjson.h"
#include "entrada.h"
#include "segredos.h"
#include "valoresjson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const auto [linha, resto] = primeiraLinhaEResto(bytesDaEntrada(dados, tamanho));
    const QString nome = QString::fromUtf8(linha);
    const QString resposta = QString::fromUtf8(resto);
    getCamposJsonString(resposta, nome);
    idPlataforma(resposta, nome);
    semSegredos(resposta);
    try {
        if (const std::optional<JsonOrdenado> campo = campoJson(resposta, nome)) {
            textoJson(*campo);
            numeroJson(*campo);
        }
        const JsonOrdenado json = leJson(resposta);
        if (json.is_object())
            membroJson(json, nome);
    } catch (const Error&) {
    }
    return 0;
}

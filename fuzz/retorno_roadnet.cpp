// The Roadnet return reader: every line of the file read into its fields, with the route's distance.

#include "entrada.h"
#include "errors.h"
#include "leitorlinhasretorno.h"
#include "retornoroadnet.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QByteArray bytes = bytesDaEntrada(dados, tamanho);
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    try {
        LeitorLinhasRetorno linhas(arquivo);
        while (const std::optional<QString> texto = linhas.proxima())
            leLinhaRoadnet(*texto, linhas.numero()).distancia();
    } catch (const Error&) {
    }
    return 0;
}

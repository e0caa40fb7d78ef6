// The return line reader over a router's return file as the operator picked it: any bytes, any line
// endings, with or without the UTF-8 mark.

#include "entrada.h"
#include "errors.h"
#include "leitorlinhasretorno.h"

#include <QBuffer>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QByteArray bytes = bytesDaEntrada(dados, tamanho);
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    try {
        LeitorLinhasRetorno linhas(arquivo);
        while (linhas.proxima()) {
        }
    } catch (const Error&) {
    }
    return 0;
}

// What the HTTP client reads of an answer itself, once Qt has parsed the status line, the headers and the
// transfer and content encodings: the charset of the Content-Type value (the input's first line) and the
// body (the rest) as text in it, and the failure text that names the reason phrase.

#include "entrada.h"
#include "errors.h"
#include "httpclient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const auto [tipoConteudo, corpo] = primeiraLinhaEResto(bytesDaEntrada(dados, tamanho));
    HttpResponse resposta;
    resposta.status = 500;
    resposta.reasonPhrase = QString::fromLatin1(tipoConteudo);
    resposta.charset = charsetOf(tipoConteudo);
    resposta.body = corpo;
    resposta.failureText();
    try {
        resposta.text();
    } catch (const Error&) {
    }
    return 0;
}

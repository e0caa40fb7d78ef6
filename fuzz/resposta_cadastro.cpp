// The registry relay's reply: the input's first line is the charset its Content-Type declares, the rest
// the body, read as text in that charset and then as the registry's answer.

#include "entrada.h"
#include "errors.h"
#include "httpclient.h"
#include "retornocadastro.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    const auto [charset, corpo] = primeiraLinhaEResto(bytesDaEntrada(dados, tamanho));
    HttpResponse resposta;
    resposta.status = 200;
    resposta.charset = QString::fromLatin1(charset);
    resposta.body = corpo;
    QString texto;
    try {
        texto = resposta.text();
    } catch (const Error&) {
        return 0;
    }
    const BuscaCidade buscaCidade = [](const QString& codigo, const QString& uf) { return codigo + uf; };
    respostaDoCadastro(texto);
    TXMLCadastro registro;
    leRetorno(texto, registro, buscaCidade);
    TXMLCadastro destino;
    copiaCadastro(registro, destino);
    resultadoCadastro(destino);
    percorreCadastros(texto, QStringLiteral("123456789"), registro, buscaCidade);
    return 0;
}

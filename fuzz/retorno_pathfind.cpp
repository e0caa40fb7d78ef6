// The PathFind return reader, the same file read in both stop line layouts (the standard one and the
// trip-monitoring one), with every field the import goes on to read.

#include "entrada.h"
#include "errors.h"
#include "retornopathfind.h"

#include <QBuffer>

namespace {

void leArquivo(QByteArray& bytes, LeiautePathFind leiaute) {
    QBuffer arquivo(&bytes);
    arquivo.open(QIODevice::ReadOnly);
    try {
        LeitorRetornoPathFind leitor(arquivo, leiaute);
        while (const std::optional<RotaPathFind> rota = leitor.proximaRota()) {
            for (const ParadaPathFind& parada : rota->paradas)
                parada.ordemCarregamento();
        }
    } catch (const Error&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho) {
    QByteArray bytes = bytesDaEntrada(dados, tamanho);
    leArquivo(bytes, LeiautePathFind::Padrao);
    leArquivo(bytes, LeiautePathFind::Monitoramento);
    polylinePathFind(QString::fromLatin1(bytes));
    return 0;
}

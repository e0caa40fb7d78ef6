#pragma once

#include <QByteArray>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <utility>

// The fuzzer's bytes as a QByteArray, copied: a reader may keep views into what it is given.
inline QByteArray bytesDaEntrada(const uint8_t* dados, size_t tamanho) {
    return QByteArray(reinterpret_cast<const char*>(dados), qsizetype(tamanho));
}

// An input of two parts: what comes before its first line feed (a member name, a header value) and the
// rest, the reply itself. Without a line feed all of it is the reply.
inline std::pair<QByteArray, QByteArray> primeiraLinhaEResto(const QByteArray& entrada) {
    const qsizetype quebra = entrada.indexOf('\n');
    if (quebra < 0)
        return {QByteArray(), entrada};
    return {entrada.left(quebra), entrada.mid(quebra + 1)};
}

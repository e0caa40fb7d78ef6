#include "leitorlinhasansi.h"

#include "errors.h"

namespace {

// Bytes 0x80 to 0x9F of windows-1252; the five the code page leaves undefined become the C1 controls of
// the same value, as the encoder of the remittance files maps them back.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

QString decodificaWindows1252(QByteArrayView bytes) {
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* saida = texto.data();
    for (const char byte : bytes) {
        const auto valor = static_cast<unsigned char>(byte);
        *saida++ = QChar(valor >= 0x80 && valor < 0xA0 ? windows1252High[valor - 0x80] : char16_t(valor));
    }
    return texto;
}

std::optional<QString> LeitorLinhasAnsi::proxima() {
    if (m_arquivo.atEnd())
        return std::nullopt;
    QByteArray linha = m_arquivo.readLine();
    // Short of the end, a line has at least its ending: nothing read means the device failed.
    if (linha.isEmpty())
        throw Error(m_arquivo.errorString());
    if (linha.endsWith('\n'))
        linha.chop(linha.endsWith("\r\n") ? 2 : 1);
    ++m_numero;
    return decodificaWindows1252(linha);
}

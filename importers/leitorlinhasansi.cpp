#include "leitorlinhasansi.h"

#include "ansicodepage.h"
#include "errors.h"

LeitorLinhasAnsi::LeitorLinhasAnsi(QIODevice& arquivo)
    : m_arquivo(arquivo), m_paginaCodigo(AnsiCodePage::workstation()) {}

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
    return m_paginaCodigo.decode(linha);
}

#include "leitorlinhasretorno.h"

#include "ansicodepage.h"
#include "errors.h"

#include <QStringDecoder>
#include <algorithm>

namespace {

const QByteArray marcaUtf8 = QByteArrayLiteral("\xEF\xBB\xBF");
constexpr char fimDeArquivo = 0x1A;
// How much is looked at at a time for the end of a line.
constexpr qint64 tamanhoBloco = 4096;

bool ehBranca(const QByteArray& linha) {
    return std::all_of(linha.cbegin(), linha.cend(), [](char byte) { return byte == ' ' || byte == '\t'; });
}

} // namespace

LeitorLinhasRetorno::LeitorLinhasRetorno(QIODevice& arquivo)
    : m_arquivo(arquivo), m_paginaCodigo(AnsiCodePage::workstation()) {
    m_utf8 = m_arquivo.peek(marcaUtf8.size()) == marcaUtf8;
    if (m_utf8)
        m_arquivo.skip(marcaUtf8.size());
}

std::optional<QByteArray> LeitorLinhasRetorno::proximaBruta() {
    if (m_arquivo.atEnd())
        return std::nullopt;
    QByteArray linha;
    for (;;) {
        const QByteArray bloco = m_arquivo.peek(tamanhoBloco);
        if (bloco.isEmpty()) {
            // Short of the end, nothing to read means the device failed.
            if (!m_arquivo.atEnd())
                throw Error(m_arquivo.errorString());
            // The last line has no ending; an end-of-file character after its text is none of it.
            if (linha.endsWith(fimDeArquivo))
                linha.chop(1);
            return linha;
        }
        const auto fim = std::find_if(bloco.cbegin(), bloco.cend(),
                                      [](char byte) { return byte == '\r' || byte == '\n'; });
        linha += m_arquivo.read(fim - bloco.cbegin());
        if (fim == bloco.cend())
            continue;
        char terminador = 0;
        m_arquivo.getChar(&terminador);
        char seguinte = 0;
        if (terminador == '\r' && m_arquivo.peek(&seguinte, 1) == 1 && seguinte == '\n')
            m_arquivo.skip(1);
        return linha;
    }
}

std::optional<QString> LeitorLinhasRetorno::proxima() {
    if (m_adiante.isEmpty()) {
        std::optional<QByteArray> linha = proximaBruta();
        // Blank lines are lines only when text follows them.
        while (linha) {
            m_adiante.append(*linha);
            if (!ehBranca(*linha))
                break;
            linha = proximaBruta();
        }
        if (!linha) {
            m_adiante.clear();
            return std::nullopt;
        }
    }
    ++m_numero;
    return decodifica(m_adiante.takeFirst());
}

QString LeitorLinhasRetorno::decodifica(const QByteArray& linha) const {
    if (!m_utf8)
        return m_paginaCodigo.decode(linha);
    // Each line on its own: a sequence cut by the line's end is invalid, and a mark inside the text stays.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString texto = utf8.decode(linha);
    if (utf8.hasError())
        throw Error(QStringLiteral("Linha %1: o arquivo começa pela marca de UTF-8, mas esta linha não está "
                                   "em UTF-8.")
                        .arg(m_numero));
    return texto;
}

/*
 * Reads the first worksheet of a BIFF8 workbook into a table of cells by row and column. The
 * workbook stream is a chain of records, each with a type, a length and a body, and
 * PlanilhaXls::le walks it twice. The first walk covers the workbook's own records and collects
 * the shared texts plus the name and position of the first worksheet. The second starts at that
 * position and stores the cells; it must come later because text cells hold only an index into the
 * shared texts. Leitor decodes the record bodies, and any inconsistency ends in an exception
 * naming the file.
 */
#include "planilhaxls.h"

#include "documentocomposto.h"

#include <QList>
#include <QtEndian>
#include <cstring>
#include <functional>
#include <stdexcept>

namespace {

// The record types that are acted on; any other is stepped over by its length.
enum Registro : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    BoundSheet = 0x0085,
    Sst = 0x00FC,
    Continue = 0x003C,
    LabelSst = 0x00FD,
    Label = 0x0204,
    Number = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
};

// Reads record bodies in sequence; a text may go on in the next body (a CONTINUE record), which then
// starts with the flags of its characters again.
class Leitor {
public:
    // Only a reference to recusa is kept, so the function must outlive the reader. It must also
    // throw: the code after each call assumes the bad case is gone.
    Leitor(QList<QByteArray> partes, const std::function<void(const QString&)>& recusa)
        : m_partes(std::move(partes)), m_recusa(recusa) {}

    quint8 u8() { return quint8(bytes(1)[0]); }
    quint16 u16() { return qFromLittleEndian<quint16>(bytes(2)); }
    quint32 u32() { return qFromLittleEndian<quint32>(bytes(4)); }
    // Goes byte by byte because the skipped stretch may cross into the next part, while a single
    // call to bytes cannot span two.
    void pula(quint32 n) {
        for (; n > 0; --n)
            bytes(1);
    }

    // An XLUnicodeString's characters: 8-bit (the low byte of each UTF-16 unit) or 16-bit.
    QString texto(quint32 caracteres, quint8 opcoes) {
        QString texto;
        texto.reserve(caracteres);
        bool largos = opcoes & 0x01;
        while (quint32(texto.size()) < caracteres) {
            // The crossing is handled here, before bytes would do it unseen and take the flag byte
            // for a character. A text of 10 with 6 narrow characters in the first part may go on
            // with flag 1, and its last 4 then take two bytes each.
            if (m_posicao == m_partes[m_parte].size()) {
                proximaParte();
                largos = u8() & 0x01;
            }
            texto += largos ? QChar(qFromLittleEndian<quint16>(bytes(2))) : QChar(quint8(bytes(1)[0]));
        }
        return texto;
    }

    // An XLUnicodeRichExtendedString (the shared string table's kind): its runs and extension are skipped.
    QString textoCompleto(quint32 caracteres) {
        const quint8 opcoes = u8();
        // Both sizes stand before the characters, but what they measure comes after them, so they
        // are read now and used for the skip at the end. Two runs of 4 bytes and an extension of
        // 10 make 18 bytes to skip.
        const quint32 runs = opcoes & 0x08 ? u16() : 0;
        const quint32 extensao = opcoes & 0x04 ? u32() : 0;
        QString resultado = texto(caracteres, opcoes);
        pula(4 * runs + extensao);
        return resultado;
    }

private:
    // Returns a pointer into the current part, moving on first if that part is used up. A value
    // whose bytes are divided between two parts is refused, not joined.
    const char* bytes(qsizetype n) {
        if (m_posicao == m_partes[m_parte].size() && m_parte + 1 < m_partes.size())
            proximaParte();
        if (m_posicao + n > m_partes[m_parte].size())
            m_recusa(QStringLiteral("registro mais curto que o seu conteúdo"));
        const char* dados = m_partes[m_parte].constData() + m_posicao;
        m_posicao += n;
        return dados;
    }
    void proximaParte() {
        if (m_parte + 1 >= m_partes.size())
            m_recusa(QStringLiteral("registro mais curto que o seu conteúdo"));
        ++m_parte;
        m_posicao = 0;
    }

    QList<QByteArray> m_partes;
    const std::function<void(const QString&)>& m_recusa;
    qsizetype m_parte = 0;
    qsizetype m_posicao = 0;
};

// RK packs a number into 32 bits: bit 1 says the upper 30 bits are an integer, and bit 0 says to
// divide by 100. For example, 4939 has both bits set, 4939 >> 2 is 1234, and the result is 12.34.
double numeroRk(quint32 rk) {
    double valor;
    if (rk & 0x02) {
        // The shift is made on the signed value so that negative integers keep their sign.
        valor = double(qint32(rk) >> 2);
    } else {
        // Otherwise the 30 bits are the top of a double whose remaining 34 bits are zero.
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&valor, &bits, sizeof valor);
    }
    return rk & 0x01 ? valor / 100 : valor;
}

} // namespace

PlanilhaXls PlanilhaXls::le(const QString& caminho) {
    const QByteArray fluxo = leFluxoComposto(caminho, QStringLiteral("Workbook"));
    const std::function<void(const QString&)> recusa = [&](const QString& motivo) {
        throw std::runtime_error(QStringLiteral("Arquivo \"%1\": %2.").arg(caminho, motivo).toStdString());
    };
    // Each record as its type and body, from a position of the stream.
    qsizetype posicao = 0;
    // Takes the record at posicao and moves past it. Both the header and the body are checked
    // against the stream's end first, so a truncated file is refused instead of read beyond its
    // data.
    const auto proximo = [&](quint16& tipo) {
        if (posicao + 4 > fluxo.size())
            recusa(QStringLiteral("a pasta de trabalho termina antes do fim da planilha"));
        tipo = qFromLittleEndian<quint16>(fluxo.constData() + posicao);
        const quint16 tamanho = qFromLittleEndian<quint16>(fluxo.constData() + posicao + 2);
        if (posicao + 4 + tamanho > fluxo.size())
            recusa(QStringLiteral("a pasta de trabalho termina no meio de um registro"));
        const QByteArray corpo = fluxo.mid(posicao + 4, tamanho);
        posicao += 4 + tamanho;
        return corpo;
    };
    // The workbook part and the worksheet part each open with a BOF record, so this runs once
    // before each walk.
    const auto exigeBof = [&] {
        quint16 tipo;
        const QByteArray corpo = proximo(tipo);
        if (tipo != Bof || corpo.size() < 4 || qFromLittleEndian<quint16>(corpo.constData()) != 0x0600)
            recusa(QStringLiteral("não é uma pasta de trabalho BIFF8"));
        return qFromLittleEndian<quint16>(corpo.constData() + 2);
    };

    PlanilhaXls planilha;
    planilha.m_caminho = caminho;
    exigeBof();
    QStringList textos;
    qint64 inicioPlanilha = -1;
    for (quint16 tipo = 0; tipo != Eof;) {
        const QByteArray corpo = proximo(tipo);
        if (tipo == Sst) {
            QList<QByteArray> partes{corpo};
            quint16 seguinte = 0;
            // Looks at the next type without consuming it, so the first record that is not a
            // CONTINUE is left for the outer loop. The bodies stay separate because Leitor needs
            // to know where each one begins.
            while (posicao + 4 <= fluxo.size() &&
                   qFromLittleEndian<quint16>(fluxo.constData() + posicao) == Continue)
                partes.append(proximo(seguinte));
            Leitor leitor(partes, recusa);
            // The first count is of all uses of the texts in the workbook; only the second, of
            // distinct texts, says how many entries follow.
            leitor.u32();
            const quint32 unicos = leitor.u32();
            for (quint32 i = 0; i < unicos; ++i)
                textos.append(leitor.textoCompleto(leitor.u16()));
        } else if (tipo == BoundSheet && inicioPlanilha < 0) {
            Leitor leitor({corpo}, recusa);
            const quint32 inicio = leitor.u32();
            // The visibility byte is ignored, so a hidden worksheet can be the one chosen.
            leitor.u8();
            if (leitor.u8() == 0) { // a worksheet, not a chart or macro sheet
                inicioPlanilha = inicio;
                // Read in its own statement because C++ does not fix the order in which arguments
                // are evaluated, and the length comes before the flags.
                const quint8 caracteres = leitor.u8();
                planilha.m_nome = leitor.texto(caracteres, leitor.u8());
            }
        }
    }
    if (inicioPlanilha < 0)
        recusa(QStringLiteral("a pasta de trabalho não tem planilha"));

    // The position is counted from the start of the stream; one beyond its end is refused by the
    // next read.
    posicao = qsizetype(inicioPlanilha);
    exigeBof();
    const auto guarda = [&](quint16 linha, quint16 coluna, const QVariant& valor) {
        planilha.m_celulas.insert(chave(linha, coluna), valor);
        // The row count follows the last row with a stored cell, so rows that hold only formatting
        // do not extend it.
        planilha.m_linhas = std::max(planilha.m_linhas, int(linha) + 1);
    };
    for (quint16 tipo = 0; tipo != Eof;) {
        const QByteArray corpo = proximo(tipo);
        // Formulas, booleans and blank formatted cells are among the records passed over, and
        // their cells read as absent.
        if (tipo != LabelSst && tipo != Label && tipo != Number && tipo != Rk && tipo != MulRk)
            continue;
        Leitor leitor({corpo}, recusa);
        const quint16 linha = leitor.u16();
        const quint16 coluna = leitor.u16();
        if (tipo == MulRk) {
            // Pairs of format and value, then the last column.
            const qsizetype pares = (corpo.size() - 6) / 6;
            // Row, first column and last column take 6 bytes and each pair another 6, so a body of
            // 24 bytes holds (24 - 6) / 6 = 3 cells in neighbouring columns.
            for (qsizetype i = 0; i < pares; ++i) {
                leitor.u16();
                guarda(linha, quint16(coluna + i), numeroRk(leitor.u32()));
            }
            continue;
        }
        leitor.u16(); // format
        if (tipo == LabelSst) {
            const quint32 indice = leitor.u32();
            if (indice >= quint32(textos.size()))
                recusa(QStringLiteral("texto %1 fora da tabela de textos").arg(indice));
            guarda(linha, coluna, textos[qsizetype(indice)]);
        } else if (tipo == Label) {
            const quint16 caracteres = leitor.u16();
            guarda(linha, coluna, leitor.texto(caracteres, leitor.u8()));
        } else if (tipo == Number) {
            double valor;
            // The low half of the double is stored first, and reading the halves in separate
            // statements keeps that order.
            const quint32 baixo = leitor.u32();
            const quint64 bits = quint64(leitor.u32()) << 32 | baixo;
            std::memcpy(&valor, &bits, sizeof valor);
            guarda(linha, coluna, valor);
        } else {
            guarda(linha, coluna, numeroRk(leitor.u32()));
        }
    }
    return planilha;
}

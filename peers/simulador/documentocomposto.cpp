/*
 * Extracts one named stream from a compound file held whole in memory. The constructor checks the
 * header and loads the allocation table (FAT), which says for each sector which one follows. fluxo
 * then reads the directory through cadeia, finds the entry and reads its data through cadeia
 * again. Offsets and links come from the file, so they are checked against its size before use,
 * and a damaged file ends in an exception.
 */
#include "documentocomposto.h"

#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {

// Other special marks, such as that of a free sector, are no valid index into the FAT, so cadeia
// refuses them.
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 headerDifatEntries = 109;
constexpr quint32 directoryEntrySize = 128;

class DocumentoComposto {
public:
    DocumentoComposto(const QString& caminho, QByteArray bytes)
        : m_caminho(caminho), m_bytes(std::move(bytes)) {
        // The 512 bytes cover every header field read later at a fixed offset, so u16 and u32 need
        // no range check there.
        if (m_bytes.size() < 512 ||
            !m_bytes.startsWith(QByteArrayView("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8)))
            recusa(QStringLiteral("não é um documento composto"));
        // The sector size is stored as a power of two: 9 gives 512 bytes and 12 gives 4096.
        const quint16 potencia = u16(0x1E);
        if (potencia != 9 && potencia != 12)
            recusa(QStringLiteral("tamanho de setor inválido"));
        m_setor = 1u << potencia;
        // The header takes the first sector's place: 5120 bytes with 512-byte sectors leave 9. The
        // max keeps the subtraction from wrapping when the file is shorter than one sector.
        m_setoresNoArquivo = std::max<quint64>(quint64(m_bytes.size()) / m_setor, 1) - 1;
        m_corte = u32(0x38);
        leFat();
    }

    QByteArray fluxo(const QString& nome) const {
        // The directory's size is not known here, so its chain is followed to the end mark.
        const QByteArray diretorio = cadeia(u32(0x30), quint64(-1));
        // Entries are scanned in stored order without following the tree links between them, so
        // the first stream of that name wins.
        for (qsizetype at = 0; at + directoryEntrySize <= diretorio.size(); at += directoryEntrySize) {
            const quint16 bytesNome = qFromLittleEndian<quint16>(diretorio.constData() + at + 64);
            const quint8 tipo = quint8(diretorio.at(at + 66));
            // Type 2 is a stream; storages and unused entries are passed over. The length counts
            // bytes with the closing null, so "Workbook" has 18 and yields 18 / 2 - 1 = 8
            // characters.
            if (tipo != 2 || bytesNome < 2 || bytesNome > 64)
                continue;
            const QString entrada = QString::fromUtf16(
                reinterpret_cast<const char16_t*>(diretorio.constData() + at), bytesNome / 2 - 1);
            if (entrada.compare(nome, Qt::CaseInsensitive) != 0)
                continue;
            const quint32 inicio = qFromLittleEndian<quint32>(diretorio.constData() + at + 116);
            // Version 3 files keep only the low 32 bits of the size.
            const quint64 tamanho = m_setor == 512
                                        ? qFromLittleEndian<quint32>(diretorio.constData() + at + 120)
                                        : qFromLittleEndian<quint64>(diretorio.constData() + at + 120);
            // Below the header's cutoff the start sector counts in the mini stream; following it
            // through the FAT would return unrelated data.
            if (tamanho < m_corte)
                recusa(QStringLiteral("o fluxo \"%1\" está no mini fluxo, que este leitor não lê").arg(nome));
            return cadeia(inicio, tamanho);
        }
        recusa(QStringLiteral("não há o fluxo \"%1\"").arg(nome));
    }

private:
    quint16 u16(qsizetype at) const { return qFromLittleEndian<quint16>(m_bytes.constData() + at); }
    quint32 u32(qsizetype at) const { return qFromLittleEndian<quint32>(m_bytes.constData() + at); }

    [[noreturn]] void recusa(const QString& motivo) const {
        throw std::runtime_error(QStringLiteral("Arquivo \"%1\": %2.").arg(m_caminho, motivo).toStdString());
    }

    // Sector 0 starts right after the header's sector, at byte 512 or 4096. The sum is done in 64
    // bits because a large sector number would wrap in 32.
    qsizetype inicioSetor(quint32 setor) const {
        const quint64 inicio = (quint64(setor) + 1) * m_setor;
        if (inicio + m_setor > quint64(m_bytes.size()))
            recusa(QStringLiteral("o arquivo termina antes do setor %1").arg(setor));
        return qsizetype(inicio);
    }

    void leFat() {
        const quint32 setoresFat = u32(0x2C);
        // The table's sectors are sectors of the file: past that count, a DIFAT chain that loops would go
        // on listing sectors until memory runs out.
        if (setoresFat > m_setoresNoArquivo)
            recusa(QStringLiteral("a tabela de alocação tem mais setores que o arquivo"));
        // The order of this list matters: the tables are joined in it, and the position in m_fat
        // is the sector number.
        std::vector<quint32> setores;
        for (quint32 i = 0; i < std::min(setoresFat, headerDifatEntries); ++i)
            setores.push_back(u32(0x4C + 4 * i));
        // The FAT sectors past the header's 109 are listed in DIFAT sectors, each ending with the next.
        quint32 difat = u32(0x44);
        for (quint32 lidos = 0; setores.size() < setoresFat && lidos < u32(0x48); ++lidos) {
            const qsizetype inicio = inicioSetor(difat);
            // The last entry of a DIFAT sector is the link to the next, so a 512-byte sector lists
            // 127 FAT sectors, not 128.
            for (quint32 i = 0; i + 1 < m_setor / 4 && setores.size() < setoresFat; ++i)
                setores.push_back(u32(inicio + 4 * i));
            difat = u32(inicio + m_setor - 4);
        }
        if (setores.size() < setoresFat)
            recusa(QStringLiteral("a tabela de alocação está incompleta"));
        for (const quint32 setor : setores) {
            const qsizetype inicio = inicioSetor(setor);
            for (quint32 i = 0; i < m_setor / 4; ++i)
                m_fat.push_back(u32(inicio + 4 * i));
        }
    }

    // The sectors of a chain, cut to its size; a chain that loops or leaves the file is refused. A chain
    // visits a sector once, so it is never longer than the file.
    QByteArray cadeia(quint32 setor, quint64 tamanho) const {
        QByteArray dados;
        // A stream of 5000 bytes in 512-byte sectors takes 10 steps and 5120 bytes, then is cut to
        // 5000.
        for (quint64 passos = 0; setor != endOfChain && quint64(dados.size()) < tamanho; ++passos) {
            if (setor >= m_fat.size() || passos >= m_setoresNoArquivo)
                recusa(QStringLiteral("cadeia de setores inválida"));
            dados.append(m_bytes.constData() + inicioSetor(setor), m_setor);
            setor = m_fat[setor];
        }
        if (tamanho != quint64(-1)) {
            if (quint64(dados.size()) < tamanho)
                recusa(QStringLiteral("o fluxo termina antes do seu tamanho"));
            dados.truncate(qsizetype(tamanho));
        }
        return dados;
    }

    QString m_caminho;
    QByteArray m_bytes;
    quint32 m_setor = 512;
    // The sectors after the header.
    quint64 m_setoresNoArquivo = 0;
    quint32 m_corte = 4096;
    // Entry n is the sector that follows sector n in its chain, or the end mark.
    std::vector<quint32> m_fat;
};

} // namespace

QByteArray leFluxoComposto(const QString& caminho, const QString& nomeFluxo) {
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("Não foi possível ler o arquivo \"%1\": %2")
                                     .arg(caminho, arquivo.errorString())
                                     .toStdString());
    return DocumentoComposto(caminho, arquivo.readAll()).fluxo(nomeFluxo);
}

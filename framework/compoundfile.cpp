#include "compoundfile.h"

#include "errors.h"

#include <QFile>
#include <QtEndian>
#include <vector>

namespace {

constexpr quint32 sectorSize = 512;
constexpr quint32 entriesPerSector = sectorSize / 4;
constexpr quint32 headerDifatEntries = 109;
constexpr quint32 freeSector = 0xFFFFFFFF;
constexpr quint32 endOfChain = 0xFFFFFFFE;
constexpr quint32 fatSector = 0xFFFFFFFD;
constexpr quint32 difatSector = 0xFFFFFFFC;
constexpr quint32 noStream = 0xFFFFFFFF;
// Streams below this size belong in the mini stream, which this writer does not build.
constexpr quint32 miniStreamCutoff = 4096;

class SectorWriter {
public:
    explicit SectorWriter(QByteArray& bytes) : m_bytes(bytes) {}
    void put16(quint16 value) { put(value); }
    void put32(quint32 value) { put(value); }
    void put64(quint64 value) { put(value); }
    void zeros(qsizetype count) { m_bytes.append(count, '\0'); }
    void name(const QString& text) {
        // 64 bytes of UTF-16 with a terminating null, then the length in bytes including it.
        QByteArray field(64, '\0');
        for (qsizetype i = 0; i < text.size(); ++i)
            qToLittleEndian<quint16>(text.at(i).unicode(), field.data() + 2 * i);
        m_bytes.append(field);
        put16(quint16((text.size() + 1) * 2));
    }

private:
    template <typename T> void put(T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        m_bytes.append(bytes, sizeof(T));
    }
    QByteArray& m_bytes;
};

quint32 sectorsFor(quint64 bytes, quint32 unit) {
    return quint32((bytes + unit - 1) / unit);
}

struct Layout {
    quint32 streamSectors = 0;
    quint32 directorySector = 0;
    quint32 fatSectors = 0;
    quint32 difatSectors = 0;
    quint32 firstFatSector() const { return directorySector + 1; }
    quint32 firstDifatSector() const { return firstFatSector() + fatSectors; }
    quint32 totalSectors() const { return firstDifatSector() + difatSectors; }
};

// Stream, then the directory, then the FAT, then the DIFAT. The FAT must also cover its own sectors
// and the DIFAT's, so their counts are found by growing them until they suffice.
Layout layoutFor(quint64 streamSize) {
    Layout layout;
    layout.streamSectors = sectorsFor(streamSize, sectorSize);
    layout.directorySector = layout.streamSectors;
    while (true) {
        const quint32 fat = sectorsFor(layout.totalSectors(), entriesPerSector);
        const quint32 difat =
            fat > headerDifatEntries ? sectorsFor(fat - headerDifatEntries, entriesPerSector - 1) : 0;
        if (fat == layout.fatSectors && difat == layout.difatSectors)
            return layout;
        layout.fatSectors = fat;
        layout.difatSectors = difat;
    }
}

QByteArray header(const Layout& layout) {
    QByteArray bytes;
    SectorWriter out(bytes);
    bytes.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    out.zeros(16);     // class id
    out.put16(0x003E); // minor version
    out.put16(0x0003); // major version 3: 512-byte sectors
    out.put16(0xFFFE); // little-endian
    out.put16(9);      // sector size 2^9
    out.put16(6);      // mini sector size 2^6
    out.zeros(6);
    out.put32(0); // directory sectors (not counted in version 3)
    out.put32(layout.fatSectors);
    out.put32(layout.directorySector);
    out.put32(0); // transaction signature
    out.put32(miniStreamCutoff);
    out.put32(endOfChain); // no mini FAT
    out.put32(0);
    out.put32(layout.difatSectors > 0 ? layout.firstDifatSector() : endOfChain);
    out.put32(layout.difatSectors);
    for (quint32 i = 0; i < headerDifatEntries; ++i)
        out.put32(i < layout.fatSectors ? layout.firstFatSector() + i : freeSector);
    return bytes;
}

void directoryEntry(SectorWriter& out, const QString& name, quint8 type, quint32 child, quint32 start,
                    quint64 size) {
    out.name(name);
    out.put16(quint16(type | (1 << 8))); // type, then colour black
    out.put32(noStream);                 // left sibling
    out.put32(noStream);                 // right sibling
    out.put32(child);
    out.zeros(16 + 4 + 8 + 8); // class id, state bits, creation and modification times
    out.put32(start);
    out.put64(size);
}

QByteArray directory(quint64 streamSize, const QString& streamName) {
    QByteArray bytes;
    SectorWriter out(bytes);
    directoryEntry(out, QStringLiteral("Root Entry"), 5, 1, endOfChain, 0);
    directoryEntry(out, streamName, 2, noStream, 0, streamSize);
    for (int unused = 0; unused < 2; ++unused) {
        out.zeros(64 + 2 + 2);
        out.put32(noStream);
        out.put32(noStream);
        out.put32(noStream);
        out.zeros(16 + 4 + 8 + 8 + 4 + 8);
    }
    return bytes;
}

QByteArray allocationSectors(const Layout& layout) {
    std::vector<quint32> fat(size_t(layout.fatSectors) * entriesPerSector, freeSector);
    for (quint32 sector = 0; sector < layout.streamSectors; ++sector)
        fat[sector] = sector + 1 < layout.streamSectors ? sector + 1 : endOfChain;
    fat[layout.directorySector] = endOfChain;
    for (quint32 i = 0; i < layout.fatSectors; ++i)
        fat[layout.firstFatSector() + i] = fatSector;
    for (quint32 i = 0; i < layout.difatSectors; ++i)
        fat[layout.firstDifatSector() + i] = difatSector;

    QByteArray bytes;
    SectorWriter out(bytes);
    for (const quint32 entry : fat)
        out.put32(entry);
    // Each DIFAT sector lists the FAT sectors after the header's 109, and ends with the next one.
    quint32 listed = headerDifatEntries;
    for (quint32 i = 0; i < layout.difatSectors; ++i) {
        for (quint32 slot = 0; slot < entriesPerSector - 1; ++slot, ++listed)
            out.put32(listed < layout.fatSectors ? layout.firstFatSector() + listed : freeSector);
        out.put32(i + 1 < layout.difatSectors ? layout.firstDifatSector() + i + 1 : endOfChain);
    }
    return bytes;
}

} // namespace

void writeCompoundFile(const QString& path, const QString& streamName, const QByteArray& stream) {
    // A padded stream keeps out of the mini stream; readers stop at the stream's last record.
    const quint64 streamSize = std::max<quint64>(quint64(stream.size()), miniStreamCutoff);
    const Layout layout = layoutFor(streamSize);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(file.errorString());
    const QByteArray padding(qsizetype(quint64(layout.streamSectors) * sectorSize - quint64(stream.size())),
                             '\0');
    QByteArray directorySector = directory(streamSize, streamName);
    const QByteArray parts[] = {header(layout), stream, padding, directorySector, allocationSectors(layout)};
    for (const QByteArray& part : parts) {
        if (file.write(part) != part.size())
            throw Error(file.errorString());
    }
    if (!file.flush())
        throw Error(file.errorString());
    file.close();
}

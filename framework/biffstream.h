#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// Little-endian pieces of BIFF8 record bodies.
namespace Biff {
void put8(QByteArray& body, quint8 value);
void put16(QByteArray& body, quint16 value);
void put32(QByteArray& body, quint32 value);
void putDouble(QByteArray& body, double value);
// A text with a 16-bit length, always in 16-bit characters (so accented text needs no code page).
void putString16(QByteArray& body, const QString& text);
// A text with an 8-bit length, in 16-bit characters.
void putString8(QByteArray& body, const QString& text);
} // namespace Biff

// The record stream of a BIFF8 workbook (the "Workbook" stream of an .xls file), built in memory so
// that offsets known only later can be filled in.
class BiffStream final {
public:
    // The most a record body holds; longer data goes on in CONTINUE records.
    static constexpr qsizetype maxBody = 8224;

    quint32 position() const { return quint32(m_bytes.size()); }
    void record(quint16 type, const QByteArray& body);
    // Overwrites 4 bytes already written.
    void patch32(quint32 at, quint32 value);
    const QByteArray& bytes() const { return m_bytes; }

    // The shared string table (SST with its CONTINUE records) followed by its index (EXTSST).
    void sharedStrings(const QStringList& strings, quint32 references);

private:
    QByteArray m_bytes;
};

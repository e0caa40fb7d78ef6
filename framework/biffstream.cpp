#include "biffstream.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace {

constexpr quint16 recordSst = 0x00FC;
constexpr quint16 recordContinue = 0x003C;
constexpr quint16 recordExtSst = 0x00FF;
// String flags: the characters are 16-bit.
constexpr quint8 highByte = 0x01;

template <typename T> void putLittleEndian(QByteArray& body, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    body.append(bytes, sizeof(T));
}

void putCharacters(QByteArray& body, const QChar* characters, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        putLittleEndian<quint16>(body, characters[i].unicode());
}

} // namespace

void Biff::put8(QByteArray& body, quint8 value) {
    body.append(char(value));
}
void Biff::put16(QByteArray& body, quint16 value) {
    putLittleEndian(body, value);
}
void Biff::put32(QByteArray& body, quint32 value) {
    putLittleEndian(body, value);
}

void Biff::putDouble(QByteArray& body, double value) {
    quint64 bits;
    std::memcpy(&bits, &value, sizeof bits);
    putLittleEndian(body, bits);
}

void Biff::putString16(QByteArray& body, const QString& text) {
    put16(body, quint16(text.size()));
    put8(body, highByte);
    putCharacters(body, text.constData(), text.size());
}

void Biff::putString8(QByteArray& body, const QString& text) {
    put8(body, quint8(text.size()));
    put8(body, highByte);
    putCharacters(body, text.constData(), text.size());
}

void BiffStream::record(quint16 type, const QByteArray& body) {
    Q_ASSERT(body.size() <= maxBody);
    Biff::put16(m_bytes, type);
    Biff::put16(m_bytes, quint16(body.size()));
    m_bytes.append(body);
}

void BiffStream::patch32(quint32 at, quint32 value) {
    qToLittleEndian(value, m_bytes.data() + at);
}

void BiffStream::sharedStrings(const QStringList& strings, quint32 references) {
    const quint32 unique = quint32(strings.size());
    // Strings per bucket of the index, as the format fixes it.
    const quint32 bucketSize = std::max<quint32>(unique / 128 + 1, 8);
    QByteArray index;
    Biff::put16(index, quint16(bucketSize));

    quint16 type = recordSst;
    quint32 recordStart = position();
    QByteArray body;
    Biff::put32(body, references);
    Biff::put32(body, unique);
    const auto flush = [&] {
        record(type, body);
        body.clear();
        type = recordContinue;
        recordStart = position();
    };

    for (quint32 i = 0; i < unique; ++i) {
        const QString& text = strings[qsizetype(i)];
        // A string's length and flags never split from its first character.
        const qsizetype header = 3 + (text.isEmpty() ? 0 : 2);
        if (body.size() + header > maxBody)
            flush();
        if (i % bucketSize == 0) {
            const quint32 offset = 4 + quint32(body.size());
            Biff::put32(index, recordStart + offset);
            Biff::put16(index, quint16(offset));
            Biff::put16(index, 0);
        }
        Biff::put16(body, quint16(text.size()));
        Biff::put8(body, highByte);
        qsizetype written = 0;
        while (written < text.size()) {
            const qsizetype room = (maxBody - body.size()) / 2;
            if (room == 0) {
                // The characters go on in a CONTINUE record, which repeats the flags first.
                flush();
                Biff::put8(body, highByte);
                continue;
            }
            const qsizetype count = std::min(room, text.size() - written);
            putCharacters(body, text.constData() + written, count);
            written += count;
        }
    }
    flush();
    record(recordExtSst, index);
}

#include "ansicodepage.h"

#include "errors.h"
#include "librarysettings.h"

namespace {

// Bytes 0x80 to 0x9F of windows-1252. The five bytes the code page leaves undefined map to the C1 controls
// of the same value, as Windows' own conversion does.
constexpr char16_t windows1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char windows1252(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF))
        return char(unit);
    for (int i = 0; i < 32; ++i) {
        if (windows1252High[i] == unit)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

const AnsiCodePage& AnsiCodePage::workstation() {
    static const AnsiCodePage windows1252Page;
    const QString name = deploymentSetting(QStringLiteral("ANSI_CODEPAGE"), QStringLiteral("windows-1252"));
    if (name.compare(QLatin1String("windows-1252"), Qt::CaseInsensitive) != 0)
        throw Error(QStringLiteral("Página de código ANSI não suportada: \"%1\".").arg(name));
    return windows1252Page;
}

QByteArray AnsiCodePage::encode(QStringView text) const {
    QByteArray bytes;
    append(text, bytes);
    return bytes;
}

void AnsiCodePage::append(QStringView text, QByteArray& bytes) const {
    const qsizetype start = bytes.size();
    bytes.resize(start + text.size());
    char* out = bytes.data() + start;
    for (const QChar unit : text)
        *out++ = windows1252(unit.unicode());
}

QString AnsiCodePage::decode(QByteArrayView bytes) const {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        *out++ = QChar(value >= 0x80 && value < 0xA0 ? windows1252High[value - 0x80] : char16_t(value));
    }
    return text;
}

#include "leitorlinhasretorno.h"

#include "testhelpers.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace {

// Every line of the bytes, checking that each is numbered in turn.
QStringList leTudo(QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    LeitorLinhasRetorno leitor(buffer);
    QStringList linhas;
    while (const std::optional<QString> linha = leitor.proxima()) {
        linhas << *linha;
        EXPECT_EQ(leitor.numero(), linhas.size());
    }
    return linhas;
}

} // namespace

TEST(LeitorLinhasRetorno, TakesTheFileAsRoutersAndEditorsLeaveIt) {
    struct Case {
        QByteArray bytes;
        QStringList linhas;
    };
    const Case cases[] = {
        {"A\r\nB\r\n", {"A", "B"}},
        {"A\nB", {"A", "B"}},
        {"A\rB\r", {"A", "B"}},
        {"A\rB\r\nC\nD", {"A", "B", "C", "D"}},
        // Blank lines at the end are no lines; elsewhere they stay.
        {"A\r\n\r\n \r\n\t\r\n", {"A"}},
        {"A\r\r\nB\r\n\r\n", {"A", "", "B"}},
        {"\r\n  \r\nA", {"", "  ", "A"}},
        // An end-of-file character as the last byte is no text; anywhere else it is.
        {"A\r\nB\x1A", {"A", "B"}},
        {"A\r\nB\r\n\x1A", {"A", "B"}},
        {"A\r\n\x1A\r\n", {"A", "\x1A"}},
        {"X\x1AZ\r\n", {"X\x1AZ"}},
        {"", {}},
        {"\r\n\r\n", {}},
        {"\x1A", {}},
        // Without the byte order mark the file is in the ANSI code page; with it, UTF-8, and only a mark
        // at the very start is taken off.
        {"\xC3\x87\x80", {QStringLiteral("Ã‡€")}},
        {"\xEF\xBB\xBF\xC3\x87\xE2\x82\xAC\r\n", {QStringLiteral("Ç€")}},
        {"\xEF\xBB\xBFX\r\n\xEF\xBB\xBFZ", {"X", QStringLiteral("\uFEFFZ")}},
        {"\xEF\xBB\xBF", {}},
        {"\xEF\xBBX", {QStringLiteral("ï»X")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(leTudo(c.bytes), c.linhas) << c.bytes.toHex().toStdString();
}

TEST(LeitorLinhasRetorno, ALineEndingMayFallAcrossWhatIsReadAtATime) {
    // Line ends on either side of every 4 KiB step, a CR LF split between two of them included.
    for (const int largura : {4094, 4095, 4096, 4097, 9000}) {
        for (const char* fim : {"\r\n", "\r", "\n"}) {
            const QByteArray longa(largura, 'x');
            EXPECT_EQ(leTudo(longa + fim + "B" + fim + longa), (QStringList{longa, "B", longa}))
                << largura << " " << QByteArray(fim).toHex().toStdString();
        }
    }
}

TEST(LeitorLinhasRetorno, AUtf8FileWithALineThatIsNotUtf8IsRefusedNamingTheLine) {
    const QString erro =
        QStringLiteral("Linha 2: o arquivo começa pela marca de UTF-8, mas esta linha não está em UTF-8.");
    for (const QByteArray& segunda : {QByteArray("\xC7O"), QByteArray("ACENTO \xC3"),
                                      QByteArray("\xED\xA0\x80"), QByteArray("\xC0\xAF")}) {
        const QByteArray bytes = "\xEF\xBB\xBFX\r\n" + segunda + "\r\nZ";
        EXPECT_EQ(errorText([&] { leTudo(bytes); }), erro) << segunda.toHex().toStdString();
    }
}

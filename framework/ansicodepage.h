#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

// The workstation's ANSI code page, in which the router files are written. It is a deployment setting
// (ANSI_CODEPAGE, default "windows-1252"); windows-1252 is the only code page this library reads and
// writes.
class AnsiCodePage final {
public:
    // The code page the deployment names; throws Error for one this library cannot write.
    static const AnsiCodePage& workstation();

    // The text in this code page, one byte per UTF-16 unit: a character the code page lacks becomes "?",
    // so a fixed-width field keeps its width whatever it holds.
    QByteArray encode(QStringView text) const;
    // The same, appended to the bytes.
    void append(QStringView text, QByteArray& bytes) const;
    // The text of bytes in this code page, one character per byte.
    QString decode(QByteArrayView bytes) const;

private:
    AnsiCodePage() = default;
};

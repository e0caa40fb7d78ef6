#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <optional>

class AnsiCodePage;

// Reads a router's return file one line at a time, so that a file of any size never has to fit in memory,
// and takes the file as routers and editors leave it: a line ends in CR LF, LF or a bare CR; a file that
// starts with the UTF-8 byte order mark is UTF-8, any other is in the workstation's ANSI code page; blank
// lines at the end and an end-of-file character (0x1A) as the last byte are no part of the text.
class LeitorLinhasRetorno final {
public:
    explicit LeitorLinhasRetorno(QIODevice& arquivo);

    // The next line without its ending; none at the end of the file. A line of a UTF-8 file that is not
    // valid UTF-8 is an Error naming the line.
    std::optional<QString> proxima();
    // The number of the line last read, counting from 1.
    int numero() const { return m_numero; }

private:
    // The bytes of the next line as the file holds them, without the ending; none at the end of the file.
    std::optional<QByteArray> proximaBruta();
    QString decodifica(const QByteArray& linha) const;

    QIODevice& m_arquivo;
    const AnsiCodePage& m_paginaCodigo;
    bool m_utf8 = false;
    // Lines read ahead to learn whether blank lines are the file's last: the blank ones and the line after.
    QList<QByteArray> m_adiante;
    int m_numero = 0;
};

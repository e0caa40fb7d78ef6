#pragma once

#include <QIODevice>
#include <QString>
#include <optional>

class AnsiCodePage;

// Reads a router's text file one line at a time, decoding the workstation's ANSI code page into Unicode,
// so that a return file of any size never has to fit in memory.
class LeitorLinhasAnsi final {
public:
    explicit LeitorLinhasAnsi(QIODevice& arquivo);

    // The next line without its CR LF or LF ending; none at the end of the file.
    std::optional<QString> proxima();
    // The number of the line last read, counting from 1.
    int numero() const { return m_numero; }

private:
    QIODevice& m_arquivo;
    const AnsiCodePage& m_paginaCodigo;
    int m_numero = 0;
};

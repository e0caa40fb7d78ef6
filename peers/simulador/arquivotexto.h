#pragma once

#include <QString>
#include <QStringList>

// A router text file read back as the remittance wrote it: in the ANSI code page (windows-1252), every
// line ended by CR LF. A last line without its CR LF is a file cut short, and is refused.
struct ArquivoTexto {
    QString caminho;
    QStringList linhas;
};

// Throws std::runtime_error naming the file (and the line) when it cannot be read or is cut short.
ArquivoTexto leArquivoTexto(const QString& caminho);

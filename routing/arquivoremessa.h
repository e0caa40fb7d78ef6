#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringView>

class AnsiCodePage;
class LoteArquivos;

// One router file: named in its directory by its base name and the server's date, never replacing an
// existing file, and written as it goes in the workstation's ANSI code page, lines ending in CR LF. It is
// written under the temporary name its batch gives and placed with the batch.
class ArquivoRemessa final {
public:
    // Reserves <directory>/<base>-dd-MM-yyyy.txt, or the first free one of <...>_1.txt, <...>_2.txt...
    // Throws Error when the file cannot be created.
    void cria(LoteArquivos& lote, const QString& nomeBase, const QDate& data);
    // The reserved name with the platform's separators; empty before one is reserved.
    const QString& caminho() const { return m_caminho; }

    // Throws Error when the file cannot be written.
    void escreve(QStringView texto);
    void terminaLinha();
    // Hands what is pending to the system; throws Error when the system refuses it.
    void descarrega();
    // Hands over what is pending, whatever came before; the batch keeps the file open (and locked).
    void fecha();

private:
    QFile* m_arquivo = nullptr; // the batch's temporary file, which the batch closes
    QByteArray m_pendente;      // written in blocks: the fields are small
    QString m_caminho;
    const AnsiCodePage* m_paginaCodigo = nullptr;
};

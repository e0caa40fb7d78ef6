#pragma once

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QString>
#include <QStringView>

class AnsiCodePage;

// One router file: named in its directory by its base name and the server's date, created without ever
// replacing an existing file, and written as it goes in the workstation's ANSI code page, lines ending in
// CR LF.
class ArquivoRemessa final {
public:
    // Creates <directory>/<base>-dd-MM-yyyy.txt, or the first free one of <...>_1.txt, <...>_2.txt...
    // Throws Error when the file cannot be created.
    void cria(const QString& diretorio, const QString& nomeBase, const QDate& data);
    bool criado() const { return m_criado; }
    // The chosen name with the platform's separators; empty before one is chosen.
    const QString& caminho() const { return m_caminho; }

    // Throws Error when the file cannot be written.
    void escreve(QStringView texto);
    void terminaLinha();
    // Hands what is pending to the system; throws Error when the system refuses it.
    void descarrega();
    // Hands over what is pending, whatever came before, and closes the file.
    void fecha();

private:
    QFile m_arquivo;
    QByteArray m_pendente; // written in blocks: the fields are small
    QString m_caminho;
    bool m_criado = false;
    const AnsiCodePage* m_paginaCodigo = nullptr;
};

#pragma once

#include <QHash>
#include <QString>
#include <QVariant>

// The first worksheet of an .xls workbook (BIFF8 records in the "Workbook" stream of a compound file) as a
// router reads it: the sheet's name and its text and number cells. Formats, formulas and the other sheets
// are not read.
class PlanilhaXls final {
public:
    // Throws std::runtime_error naming the file when it is no BIFF8 workbook or is cut short.
    static PlanilhaXls le(const QString& caminho);

    const QString& caminho() const { return m_caminho; }
    const QString& nome() const { return m_nome; }
    // Rows up to the last one holding a cell.
    int linhas() const { return m_linhas; }
    // Row and column from 0: a QString for a text cell, a double for a number cell, invalid when blank.
    QVariant celula(int linha, int coluna) const { return m_celulas.value(chave(linha, coluna)); }

private:
    static quint32 chave(int linha, int coluna) { return quint32(linha) << 8 | quint32(coluna); }

    QString m_caminho;
    QString m_nome;
    int m_linhas = 0;
    QHash<quint32, QVariant> m_celulas;
};

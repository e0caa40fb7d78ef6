#pragma once

#include <QString>
#include <optional>
#include <stdexcept>

// The error of a malformed router file, naming the file and the line (1 for the first).
std::runtime_error erroArquivo(const QString& caminho, int linha, const QString& motivo);

// A number as the router files write it: zeros in front allowed, "." or "," as the decimal separator and,
// with ",", "." grouping thousands ("1.234,500"). Empty when the text is no number.
std::optional<double> numeroTexto(const QString& texto);

// A code without the zeros a numeric field puts in front ("000000000000102" is "102", all zeros "0").
QString semZerosAEsquerda(const QString& texto);

// Only the digits of a text.
QString soDigitos(const QString& texto);

// One line of a router file, read field by field; every failure names the file and the line.
class LinhaLida final {
public:
    LinhaLida(const QString& caminho, int numero, const QString& texto)
        : m_caminho(caminho), m_numero(numero), m_texto(texto) {}

    const QString& texto() const { return m_texto; }
    int numero() const { return m_numero; }

    // Refuses a line of another width.
    void exigeLargura(qsizetype largura) const;
    // The field at a position counted from 1, without the blanks that pad it.
    QString campo(qsizetype posicao, qsizetype largura) const;
    // A number field; blank is 0.
    double numero(qsizetype posicao, qsizetype largura) const;
    // A number text of the line; blank is 0.
    double numero(const QString& texto, const QString& nomeCampo) const;
    // A coordinate field: blank when the remittance carries none.
    std::optional<double> coordenada(qsizetype posicao, qsizetype largura) const;

    [[noreturn]] void recusa(const QString& motivo) const;

private:
    const QString& m_caminho;
    int m_numero;
    const QString& m_texto;
};

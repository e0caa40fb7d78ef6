/*
 * Turns the text of fixed-width lines into trimmed fields and numbers, throwing an error with the
 * file and line at the first bad one. The numeric readers of LinhaLida cut the field with campo,
 * parse it with numeroTexto and report through recusa. LinhaLida holds references to the path and
 * the text, so both must outlive it.
 */
#include "camposlidos.h"

#include <cmath>

std::runtime_error erroArquivo(const QString& caminho, int linha, const QString& motivo) {
    return std::runtime_error(
        QStringLiteral("Arquivo \"%1\", linha %2: %3.").arg(caminho).arg(linha).arg(motivo).toStdString());
}

// "1.234,500" becomes "1234.500", but without a comma a point is the decimal one, so "1.234" stays
// 1.234.
std::optional<double> numeroTexto(const QString& texto) {
    QString numero = texto.trimmed();
    if (numero.contains(u',')) {
        numero.remove(u'.');
        numero.replace(u',', u'.');
    }
    // A numeric field puts its zeros in front of the sign too ("000-12.50").
    qsizetype zeros = 0;
    // Keeps the last character and a zero before the point: "000-12.50" becomes "-12.50", "000.5"
    // becomes "0.5" and "000" becomes "0".
    while (zeros + 1 < numero.size() && numero.at(zeros) == u'0' && numero.at(zeros + 1) != u'.')
        ++zeros;
    numero.remove(0, zeros);
    bool ok = false;
    const double valor = numero.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

QString semZerosAEsquerda(const QString& texto) {
    const QString codigo = texto.trimmed();
    qsizetype zeros = 0;
    while (zeros + 1 < codigo.size() && codigo.at(zeros) == u'0')
        ++zeros;
    return codigo.mid(zeros);
}

QString soDigitos(const QString& texto) {
    QString digitos;
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            digitos += c;
    return digitos;
}

void LinhaLida::exigeLargura(qsizetype largura) const {
    if (m_texto.size() != largura)
        recusa(
            QStringLiteral("a linha tem %1 caracteres, o leiaute pede %2").arg(m_texto.size()).arg(largura));
}

QString LinhaLida::campo(qsizetype posicao, qsizetype largura) const {
    // Position 205 with width 10 needs 214 characters; without this check mid would quietly return
    // a shorter field.
    if (posicao - 1 + largura > m_texto.size())
        recusa(QStringLiteral("a linha termina antes da posição %1").arg(posicao - 1 + largura));
    return m_texto.mid(posicao - 1, largura).trimmed();
}

double LinhaLida::numero(qsizetype posicao, qsizetype largura) const {
    return numero(campo(posicao, largura),
                  QStringLiteral("das posições %1 a %2").arg(posicao).arg(posicao + largura - 1));
}

double LinhaLida::numero(const QString& texto, const QString& nomeCampo) const {
    if (texto.trimmed().isEmpty())
        return 0;
    const std::optional<double> valor = numeroTexto(texto);
    if (!valor)
        recusa(QStringLiteral("o campo %1 não é um número: \"%2\"").arg(nomeCampo, texto));
    return *valor;
}

std::optional<double> LinhaLida::coordenada(qsizetype posicao, qsizetype largura) const {
    const QString texto = campo(posicao, largura);
    // Tested before numero, which would turn a blank into 0, a real coordinate.
    if (texto.isEmpty())
        return std::nullopt;
    return numero(posicao, largura);
}

void LinhaLida::recusa(const QString& motivo) const {
    throw erroArquivo(m_caminho, m_numero, motivo);
}

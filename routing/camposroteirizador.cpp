#include "camposroteirizador.h"

#include "formatanumero.h"

QString preencheEsquerda(const QString& texto, int n, QChar caractere) {
    return texto.rightJustified(qMax(n, 0), caractere, true);
}

QString preencheDireita(const QString& texto, int n, QChar caractere) {
    return texto.leftJustified(qMax(n, 0), caractere, true);
}

QString formataQuantidadeRoteirizador(double valor) {
    return formatFloat(QStringLiteral("000000000.000000"), valor);
}

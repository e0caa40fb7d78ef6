#include "numeroretorno.h"

#include "errors.h"

#include <QRegularExpression>
#include <cmath>

double numeroRetorno(QStringView campo, const QString& nomeCampo, int linha) {
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    const QString texto = campo.trimmed().toString();
    if (texto.isEmpty())
        throw Error(QStringLiteral("Linha %1: o campo %2 está em branco.").arg(linha).arg(nomeCampo));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    // The pattern keeps out what toDouble would also take ("inf", "nan", blanks); ok keeps out overflow.
    if (!ok || !numero.match(texto).hasMatch())
        throw Error(QStringLiteral("Linha %1: o campo %2 não é um número válido (\"%3\").")
                        .arg(linha)
                        .arg(nomeCampo, texto));
    return valor;
}

qint64 inteiroRetorno(QStringView campo, const QString& nomeCampo, int linha) {
    const double valor = numeroRetorno(campo, nomeCampo, linha);
    // Beyond 2^53 a double no longer holds every whole number.
    if (valor != std::trunc(valor) || std::abs(valor) > 9007199254740992.0)
        throw Error(QStringLiteral("Linha %1: o campo %2 não é um número inteiro (\"%3\").")
                        .arg(linha)
                        .arg(nomeCampo, campo.trimmed().toString()));
    return qint64(valor);
}

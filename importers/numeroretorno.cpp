/*
 * Turns the text of a number field into a double or a qint64, throwing an Error that names the
 * line and field when it cannot. The readers build on each other: numeroRetorno trims and parses,
 * inteiroRetorno adds the whole-number test, and ordemCarregamentoRetorno adds the 32-bit range.
 * ehInteiroRetorno applies the same two tests but answers false instead of throwing.
 */
#include "numeroretorno.h"

#include "errors.h"

#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The value of a plain number with "." as the decimal separator; none for anything else. The pattern
// keeps out what toDouble would also take ("inf", "nan", blanks); toDouble's ok keeps out overflow.
std::optional<double> valorNumerico(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+\\.?\\d*|\\.\\d+)([eE][+-]?\\d+)?$"));
    bool ok = false;
    const double valor = texto.toDouble(&ok);
    // Both tests are needed: "1e999" matches the pattern but overflows, while "inf" converts but
    // does not match. "12.", ".5" and "1e3" pass.
    if (!ok || !numero.match(texto).hasMatch())
        return std::nullopt;
    return valor;
}

// Beyond 2^53 a double no longer holds every whole number.
bool ehInteiro(double valor) {
    return valor == std::trunc(valor) && std::abs(valor) <= 9007199254740992.0;
}

} // namespace

double numeroRetorno(QStringView campo, const QString& nomeCampo, int linha) {
    const QString texto = campo.trimmed().toString();
    if (texto.isEmpty())
        throw Error(QStringLiteral("Linha %1: o campo %2 está em branco.").arg(linha).arg(nomeCampo));
    const std::optional<double> valor = valorNumerico(texto);
    // The two-argument arg() below substitutes both texts in one pass, so a "%1" inside the field
    // is shown as it is.
    if (!valor)
        throw Error(QStringLiteral("Linha %1: o campo %2 não é um número válido (\"%3\").")
                        .arg(linha)
                        .arg(nomeCampo, texto));
    return *valor;
}

qint64 inteiroRetorno(QStringView campo, const QString& nomeCampo, int linha) {
    const double valor = numeroRetorno(campo, nomeCampo, linha);
    // The test is on the value, not the spelling: "12.0" and "1.2e1" both give 12, while "12.5"
    // fails.
    if (!ehInteiro(valor))
        throw Error(QStringLiteral("Linha %1: o campo %2 não é um número inteiro (\"%3\").")
                        .arg(linha)
                        .arg(nomeCampo, campo.trimmed().toString()));
    return qint64(valor);
}

bool ehInteiroRetorno(QStringView campo) {
    const std::optional<double> valor = valorNumerico(campo.trimmed().toString());
    return valor && ehInteiro(*valor);
}

qint64 ordemCarregamentoRetorno(QStringView campo, int linha) {
    const QString nomeCampo = QStringLiteral("ordem de carregamento");
    const qint64 valor = inteiroRetorno(campo, nomeCampo, linha);
    // Zero and negative values pass; 2147483647 is the largest accepted, and 2147483648 is an
    // Error.
    if (valor < std::numeric_limits<qint32>::min() || valor > std::numeric_limits<qint32>::max())
        throw Error(QStringLiteral("Linha %1: o campo %2 está fora do intervalo aceito (\"%3\").")
                        .arg(linha)
                        .arg(nomeCampo, campo.trimmed().toString()));
    return valor;
}

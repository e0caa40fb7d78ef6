/*
 * Converts database values to the JSON text sent to the platforms, and numbers in their replies
 * back to double.
 */
#include "valoresjson.h"

#include "errors.h"
#include "utilitariostexto.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

JsonOrdenado textoCampo(const QVariant& valor) {
    return variantText(valor).toStdString();
}

JsonOrdenado decimalCampo(const QVariant& valor) {
    if (valor.isNull())
        return "";
    // Going through double gives a decimal the same text form whether the driver delivered it as a
    // number or as text.
    return variantText(QVariant(valor.toDouble())).toStdString();
}

QString textoIso(const QDateTime& data) {
    return data.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) + u'Z';
}

JsonOrdenado dataIso(const QVariant& valor) {
    if (valor.isNull())
        return "";
    return textoIso(valor.toDateTime()).toStdString();
}

double numeroJson(const JsonOrdenado& valor) {
    // Not a number and the infinities are no weight, distance or count the platform can mean.
    if (valor.is_number() && std::isfinite(valor.get<double>()))
        return valor.get<double>();
    if (valor.is_string()) {
        bool ok = false;
        const QString texto = QString::fromStdString(valor.get<std::string>()).trimmed();
        const double numero = QLocale::c().toDouble(texto, &ok);
        // Empty text fails the conversion, and text that parses as infinity is rejected here, so
        // both end in the error below.
        if (ok && std::isfinite(numero))
            return numero;
    }
    throw Error(QStringLiteral("Valor numérico inválido na resposta: %1").arg(textoJson(valor)));
}

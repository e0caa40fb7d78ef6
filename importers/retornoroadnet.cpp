/*
 * Splits one Roadnet line into its fields and checks them in file order, so the first bad one is
 * the one reported. The date is checked but not kept, and the distance stays text until
 * distancia() is called.
 */
#include "retornoroadnet.h"

#include "errors.h"
#include "numeroretorno.h"

#include <QDate>
#include <QStringList>

namespace {

// A date as year, month and day, whole numbers separated by "-"; only its validity matters.
void verificaData(const QString& campo, int numero) {
    const QStringList partes = campo.split(u'-');
    // Exactly three parts are required before any is indexed. "2024-2-5" passes; "2024-02-30"
    // fails in QDate.
    bool valida = partes.size() == 3;
    int valores[3] = {};
    for (int i = 0; valida && i < 3; ++i) {
        const QString parte = partes[i].trimmed();
        // toInt would accept a leading "+", so signs are refused first.
        valida = !parte.isEmpty() && !parte.startsWith(u'+') && !parte.startsWith(u'-');
        valores[i] = valida ? parte.toInt(&valida) : 0;
    }
    if (!valida || !QDate(valores[0], valores[1], valores[2]).isValid())
        throw Error(QStringLiteral("Linha %1: a data \"%2\" não é válida.").arg(numero).arg(campo));
}

} // namespace

double LinhaRoadnet::distancia() const {
    // Works on a copy, leaving distanciaTexto as read. "12,5" gives 12.5, but "1.234,5" becomes
    // "1.234.5" and is an Error.
    return numeroRetorno(QString(distanciaTexto).replace(u',', u'.'), QStringLiteral("distância"), numero);
}

LinhaRoadnet leLinhaRoadnet(const QString& linha, int numero) {
    const QStringList partes = linha.split(u';');
    const auto campo = [&](int posicao) {
        return partes.at(std::min<qsizetype>(posicao, partes.size()) - 1).trimmed();
    };
    LinhaRoadnet lida;
    lida.numero = numero;
    lida.placa = campo(1);
    lida.distanciaTexto = campo(2);
    lida.ordemCarregamento = ordemCarregamentoRetorno(campo(3), numero);
    verificaData(campo(4), numero);
    lida.pedido = inteiroRetorno(campo(5), QStringLiteral("número do pedido"), numero);
    lida.rota = inteiroRetorno(campo(6), QStringLiteral("número da rota"), numero);
    return lida;
}

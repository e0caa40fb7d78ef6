/*
 * Turns the platform's replies into lists of routes and route items, checking each field on the
 * way. leRotas and leItens both take the "data" list from dadosExigidos and pull members through
 * the helpers, which raise Error with a label such as "Rota 2" that tells which element is at
 * fault. The first bad element ends the reading, so a caller gets the whole list or none of it.
 */
#include "leiturarotasravex.h"

#include "camposjson.h"
#include "errors.h"
#include "valoresjson.h"

#include <cmath>
#include <limits>

namespace {

// A member that is absent and one that is null are treated alike. The returned reference points
// into `objeto`, so it holds only while that value lives.
const JsonOrdenado& membroExigido(const JsonOrdenado& objeto, const QString& nome, const QString& onde) {
    const JsonOrdenado* membro = membroJson(objeto, nome);
    if (!membro || membro->is_null())
        throw Error(QStringLiteral("%1 sem \"%2\" na resposta.").arg(onde, nome));
    return *membro;
}

// A text id or an integer one; anything else is no id.
QString idExigido(const JsonOrdenado& valor, const QString& onde) {
    // Numbers with a fraction, booleans and objects become an empty text here and so fail the
    // check below, as a blank text does.
    const QString id =
        valor.is_string() || valor.is_number_integer() ? textoJson(valor).trimmed() : QString();
    if (id.isEmpty())
        throw Error(QStringLiteral("%1 com \"id\" vazio ou inválido na resposta.").arg(onde));
    return id;
}

qint64 inteiroExigido(const JsonOrdenado& valor, const QString& onde) {
    // 12.0 is accepted and 12.5 refused. NaN differs from its own floor and infinity exceeds the
    // limit, so both are refused too. Up to 1e15 a double holds every integer exactly, which keeps
    // the cast below exact.
    const double numero = numeroJson(valor);
    if (numero != std::floor(numero) || numero < 0 || numero > 1e15)
        throw Error(QStringLiteral("%1: %2 não é um número inteiro.").arg(onde, textoJson(valor)));
    return qint64(numero);
}

// Returns a copy of the list, since the parsed document it belongs to ends with this function.
JsonOrdenado dadosExigidos(const QString& texto) {
    const JsonOrdenado json = leJson(texto);
    const JsonOrdenado& dados = membroExigido(json, QStringLiteral("data"), QStringLiteral("Resposta"));
    if (!dados.is_array())
        throw Error(QStringLiteral("O \"data\" da resposta não é uma lista."));
    return dados;
}

} // namespace

QList<RotaRavex> leRotas(const QString& texto) {
    QList<RotaRavex> rotas;
    for (const JsonOrdenado& elemento : dadosExigidos(texto)) {
        // The size before the append plus one numbers the elements from 1.
        const QString onde = QStringLiteral("Rota %1").arg(rotas.size() + 1);
        if (!elemento.is_object())
            throw Error(QStringLiteral("%1 não é um objeto na resposta.").arg(onde));
        RotaRavex rota;
        rota.id = idExigido(membroExigido(elemento, QStringLiteral("id"), onde), onde);
        const JsonOrdenado& veiculo = membroExigido(elemento, QStringLiteral("veiculo"), onde);
        const JsonOrdenado* placa = membroJson(veiculo, QStringLiteral("placa"));
        if (!placa || !placa->is_string())
            throw Error(QStringLiteral("%1 sem a placa do veículo na resposta.").arg(onde));
        rota.placa = QString::fromStdString(placa->get<std::string>());
        // Metres to kilometres: 12000 becomes 12.
        rota.km =
            numeroJson(membroExigido(elemento, QStringLiteral("distanciaAjustadaemMetros"), onde)) / 1000;
        rotas.append(rota);
    }
    return rotas;
}

QList<ItemRota> leItens(const QString& texto) {
    QList<ItemRota> itens;
    int ordem = 0;
    for (const JsonOrdenado& elemento : dadosExigidos(texto)) {
        const QString onde = QStringLiteral("Item %1 da rota").arg(itens.size() + 1);
        const JsonOrdenado& pedido = membroExigido(elemento, QStringLiteral("pedido"), onde);
        if (!pedido.is_object())
            throw Error(QStringLiteral("%1: \"pedido\" não é um objeto.").arg(onde));
        ItemRota item;
        item.pedido = inteiroExigido(membroExigido(pedido, QStringLiteral("numero"), onde), onde);
        // An item without a loading order takes the last one read before it, or 0 when none came
        // yet: orders 3, missing, 5 are read as 3, 3, 5.
        if (const JsonOrdenado* carregamento = membroJson(pedido, QStringLiteral("ordemCarregamento"));
            carregamento && !carregamento->is_null()) {
            const qint64 lida = inteiroExigido(*carregamento, onde);
            // inteiroExigido lets through values up to 1e15, so the range is checked before
            // narrowing to int.
            if (lida > std::numeric_limits<int>::max())
                throw Error(QStringLiteral("%1: a ordem de carregamento %2 é grande demais.")
                                .arg(onde, textoJson(*carregamento)));
            ordem = int(lida);
        }
        item.ordemCarregamento = ordem;
        itens.append(item);
    }
    return itens;
}

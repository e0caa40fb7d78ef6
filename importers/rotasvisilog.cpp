#include "rotasvisilog.h"

#include "errors.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <numeric>

using Json = nlohmann::ordered_json;

namespace {

QString textoDe(const Json& valor) {
    if (valor.is_null())
        return {};
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

// A whole number given as a number or as numeric text; anything else fails, never truncated into another
// order.
qint64 inteiroDe(const Json& valor, const QString& onde) {
    if (valor.is_number_integer())
        return valor.get<qint64>();
    if (valor.is_number_float()) {
        const double numero = valor.get<double>();
        if (std::isfinite(numero) && std::floor(numero) == numero && std::abs(numero) < 9.0e15)
            return qint64(numero);
    } else if (valor.is_string()) {
        bool ok = false;
        const qint64 numero = QString::fromStdString(valor.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return numero;
    }
    throw Error(QStringLiteral("%1 não é um número inteiro (%2).").arg(onde, textoDe(valor)));
}

const Json* membro(const Json& objeto, const char* nome) {
    const auto encontrado = objeto.find(nome);
    return encontrado == objeto.end() ? nullptr : &*encontrado;
}

} // namespace

QList<RotaVisilog> leRotasVisilog(const QString& texto) {
    const Json lista = Json::parse(texto.toStdString(), nullptr, false);
    if (lista.is_discarded())
        throw Error(
            QStringLiteral("O serviço de rotas não devolveu uma lista de rotas: %1").arg(texto.left(200)));
    if (!lista.is_array())
        throw Error(QStringLiteral("A lista de rotas do serviço de rotas não é uma lista."));

    QList<RotaVisilog> rotas;
    int numeroRota = 0;
    for (const Json& objeto : lista) {
        ++numeroRota;
        const QString rotaN = QStringLiteral("Rota %1").arg(numeroRota);
        if (!objeto.is_object())
            throw Error(rotaN + QStringLiteral(": não é um objeto."));
        const Json* placa = membro(objeto, "ROT_PLACA");
        if (!placa)
            throw Error(rotaN + QStringLiteral(": falta ROT_PLACA."));
        RotaVisilog rota;
        rota.placa = textoDe(*placa);
        if (const Json* codigo = membro(objeto, "ROT_CODROTA")) {
            rota.codigoRota = textoDe(*codigo);
        }
        const Json* pedidos = membro(objeto, "ROT_LISTPED");
        if (pedidos && !pedidos->is_array() && !pedidos->is_null())
            throw Error(rotaN + QStringLiteral(": ROT_LISTPED não é uma lista."));
        int numeroPedido = 0;
        for (const Json& pedido : pedidos && pedidos->is_array() ? *pedidos : Json::array()) {
            ++numeroPedido;
            const QString onde = QStringLiteral("%1, pedido %2").arg(rotaN).arg(numeroPedido);
            if (!pedido.is_object())
                throw Error(onde + QStringLiteral(": não é um objeto."));
            const Json* documento = membro(pedido, "PED_DOC");
            const Json* sequencia = membro(pedido, "PED_ROTA_SEQ");
            if (!documento || !sequencia)
                throw Error(onde + QStringLiteral(": falta PED_DOC ou PED_ROTA_SEQ."));
            PedidoRotaVisilog lido;
            lido.pedido = inteiroDe(*documento, onde + QStringLiteral(": PED_DOC"));
            lido.sequencia = inteiroDe(*sequencia, onde + QStringLiteral(": PED_ROTA_SEQ"));
            if (const Json* codigo = membro(pedido, "PED_ROTA")) {
                lido.codigoRota = textoDe(*codigo);
            }
            rota.pedidos.append(lido);
        }
        // Loading order: the rank of the sequence, last stop first (ties keep the list's order).
        QList<int> ordem(rota.pedidos.size());
        std::iota(ordem.begin(), ordem.end(), 0);
        std::stable_sort(ordem.begin(), ordem.end(),
                         [&](int a, int b) { return rota.pedidos[a].sequencia < rota.pedidos[b].sequencia; });
        for (int rank = 0; rank < ordem.size(); ++rank)
            rota.pedidos[ordem[rank]].ordemCarregamento = int(rota.pedidos.size()) - rank;
        rotas.append(rota);
    }
    return rotas;
}

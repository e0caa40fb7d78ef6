#include "rotasvisilog.h"

#include "errors.h"
#include "jsonexterno.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace {

// A value as a message shows it: a scalar as JSON writes it, a structure by its kind only (printing one
// would walk all of its depth).
QString mostra(const JsonOrdenado& valor) {
    if (valor.is_object())
        return QStringLiteral("um objeto");
    if (valor.is_array())
        return QStringLiteral("uma lista");
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

// A member read as text: a string, a number or a boolean as JSON writes it, null as empty.
QString textoDe(const JsonOrdenado& valor, const QString& onde) {
    if (valor.is_structured())
        throw Error(QStringLiteral("%1 não é um texto nem um número (%2).").arg(onde, mostra(valor)));
    return valor.is_null() ? QString() : mostra(valor);
}

// A whole number given as a number or as numeric text; anything else fails, never truncated into another
// order.
qint64 inteiroDe(const JsonOrdenado& valor, const QString& onde) {
    // A number at or above zero is held unsigned; one past qint64's range would wrap into a negative order.
    if (valor.is_number_unsigned()) {
        if (valor.get<quint64>() <= quint64(std::numeric_limits<qint64>::max()))
            return qint64(valor.get<quint64>());
    } else if (valor.is_number_integer()) {
        return valor.get<qint64>();
    } else if (valor.is_number_float()) {
        const double numero = valor.get<double>();
        if (std::isfinite(numero) && std::floor(numero) == numero && std::abs(numero) < 9.0e15)
            return qint64(numero);
    } else if (valor.is_string()) {
        bool ok = false;
        const qint64 numero = QString::fromStdString(valor.get<std::string>()).trimmed().toLongLong(&ok);
        if (ok)
            return numero;
    }
    throw Error(QStringLiteral("%1 não é um número inteiro (%2).").arg(onde, mostra(valor)));
}

const JsonOrdenado* membro(const JsonOrdenado& objeto, const char* nome) {
    const auto encontrado = objeto.find(nome);
    return encontrado == objeto.end() ? nullptr : &*encontrado;
}

// The list as JSON: text that is not JSON is shown by its start, a list nested too deep is refused whole.
JsonOrdenado listaDe(const QString& texto) {
    try {
        return leJson(texto);
    } catch (const JsonInvalido&) {
        throw Error(
            QStringLiteral("O serviço de rotas não devolveu uma lista de rotas: %1").arg(texto.left(200)));
    } catch (const JsonProfundoDemais&) {
        throw Error(
            QStringLiteral("A lista de rotas do serviço de rotas tem mais de %1 níveis de aninhamento.")
                .arg(profundidadeMaximaJson));
    }
}

} // namespace

QList<RotaVisilog> leRotasVisilog(const QString& texto) {
    const JsonOrdenado lista = listaDe(texto);
    if (!lista.is_array())
        throw Error(QStringLiteral("A lista de rotas do serviço de rotas não é uma lista."));

    const JsonOrdenado nenhumPedido = JsonOrdenado::array();
    QList<RotaVisilog> rotas;
    int numeroRota = 0;
    for (const JsonOrdenado& objeto : lista) {
        ++numeroRota;
        const QString rotaN = QStringLiteral("Rota %1").arg(numeroRota);
        if (!objeto.is_object())
            throw Error(rotaN + QStringLiteral(": não é um objeto."));
        const JsonOrdenado* placa = membro(objeto, "ROT_PLACA");
        if (!placa)
            throw Error(rotaN + QStringLiteral(": falta ROT_PLACA."));
        RotaVisilog rota;
        rota.placa = textoDe(*placa, rotaN + QStringLiteral(": ROT_PLACA"));
        if (const JsonOrdenado* codigo = membro(objeto, "ROT_CODROTA")) {
            rota.codigoRota = textoDe(*codigo, rotaN + QStringLiteral(": ROT_CODROTA"));
        }
        const JsonOrdenado* pedidos = membro(objeto, "ROT_LISTPED");
        if (pedidos && !pedidos->is_array() && !pedidos->is_null())
            throw Error(rotaN + QStringLiteral(": ROT_LISTPED não é uma lista."));
        int numeroPedido = 0;
        for (const JsonOrdenado& pedido : pedidos && pedidos->is_array() ? *pedidos : nenhumPedido) {
            ++numeroPedido;
            const QString onde = QStringLiteral("%1, pedido %2").arg(rotaN).arg(numeroPedido);
            if (!pedido.is_object())
                throw Error(onde + QStringLiteral(": não é um objeto."));
            const JsonOrdenado* documento = membro(pedido, "PED_DOC");
            const JsonOrdenado* sequencia = membro(pedido, "PED_ROTA_SEQ");
            if (!documento || !sequencia)
                throw Error(onde + QStringLiteral(": falta PED_DOC ou PED_ROTA_SEQ."));
            PedidoRotaVisilog lido;
            lido.pedido = inteiroDe(*documento, onde + QStringLiteral(": PED_DOC"));
            lido.sequencia = inteiroDe(*sequencia, onde + QStringLiteral(": PED_ROTA_SEQ"));
            if (const JsonOrdenado* codigo = membro(pedido, "PED_ROTA")) {
                lido.codigoRota = textoDe(*codigo, onde + QStringLiteral(": PED_ROTA"));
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

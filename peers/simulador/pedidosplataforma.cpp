/*
 * Turns the platform's recorded requests into orders in two passes. The first walks the requests
 * in the order received and tells an order, an item and a customer apart by the fields in the
 * body, since the address is consulted only to tie an item to its order. Orders, units and
 * customers gather in separate tables keyed by order number or by the id taken from the platform's
 * answer. The second pass joins them, because a customer may be sent after the orders that point
 * to it. An item, by contrast, counts only if its order's request came before it.
 */
#include "pedidosplataforma.h"

#include "camposlidos.h"
#include "clientesremessa.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <stdexcept>

namespace {

// A body that does not parse, or parses to something other than an object, gives an empty object.
// It then matches none of the field lists and the request is passed over without an error.
QJsonObject objeto(const QByteArray& corpo) {
    QJsonParseError erro;
    const QJsonDocument documento = QJsonDocument::fromJson(corpo, &erro);
    return erro.error == QJsonParseError::NoError ? documento.object() : QJsonObject();
}

// The "data" of a successful answer: the id the platform gave the record.
QString idDado(const QByteArray& resposta) {
    // A "data" that is absent or not a string gives an empty text, which callers treat as no id.
    return objeto(resposta).value(QLatin1String("data")).toString();
}

// Codes may arrive as JSON strings or numbers; a number is written in fixed notation, so a long
// code never takes an exponent.
QString texto(const QJsonObject& corpo, const char* nome) {
    const QJsonValue valor = corpo.value(QLatin1String(nome));
    return valor.isDouble() ? QString::number(valor.toDouble(), 'f', -1) : valor.toString().trimmed();
}

// The bodies carry their numbers as JSON strings (and may carry them as numbers); absent or empty is 0.
double numero(const QJsonObject& corpo, const char* nome, int requisicao) {
    const QJsonValue valor = corpo.value(QLatin1String(nome));
    if (valor.isDouble())
        return valor.toDouble();
    const QString textoValor = valor.toString().trimmed();
    if (textoValor.isEmpty())
        return 0;
    // The platform's bodies use a decimal point; numeroTexto would take a lone comma for one.
    const std::optional<double> lido = textoValor.contains(u',') ? std::nullopt : numeroTexto(textoValor);
    // Text such as "1,5" is refused here rather than read as 1.5.
    if (!lido)
        throw std::runtime_error(QStringLiteral("Requisição %1 à plataforma: \"%2\" não é um número: \"%3\".")
                                     .arg(requisicao)
                                     .arg(QLatin1String(nome), textoValor)
                                     .toStdString());
    return *lido;
}

std::optional<double> coordenada(const QJsonObject& corpo, const char* nome, int requisicao) {
    // The order hand-over sends "0" for a coordinate it does not know.
    const double valor = numero(corpo, nome, requisicao);
    // The test is on the number, so an absent, blank or zero field all end as unknown.
    return valor == 0 ? std::nullopt : std::optional<double>(valor);
}

// Checks only that the fields are present; a field holding null still counts.
bool tem(const QJsonObject& corpo, std::initializer_list<const char*> nomes) {
    for (const char* nome : nomes)
        if (!corpo.contains(QLatin1String(nome)))
            return false;
    return true;
}

} // namespace

QList<PedidoRecebido> lePedidosPlataforma(const QList<RequisicaoRecebida>& requisicoes) {
    QList<PedidoRecebido> pedidos;
    QHash<QString, qsizetype> posicaoPedido;
    // The ids the platform gave the orders, and each order's latest.
    QSet<QString> idsPedidos;
    // Order 12 answered with id "a" and items of 3 and 2, then sent again, answered with "b" and
    // an item of 4, ends with 4 units: "a" keeps its 5, but only the latest id is looked up.
    QHash<QString, QString> idAtual;
    ClientesLidos clientes;
    QHash<QString, QString> codigoCliente;
    QHash<QString, double> unidades;
    for (qsizetype i = 0; i < requisicoes.size(); ++i) {
        const RequisicaoRecebida& requisicao = requisicoes[i];
        // Counted from 1 over the whole list, requests other than POST included, so the number in
        // an error message finds the request in the recording.
        const int numeroRequisicao = int(i + 1);
        if (requisicao.metodo != "POST")
            continue;
        const QJsonObject corpo = objeto(requisicao.corpo);
        if (tem(corpo, {"numero", "pontoReferenciaId", "pesoBruto"})) {
            PedidoRecebido pedido;
            pedido.pedido = texto(corpo, "numero");
            pedido.pesoKg = numero(corpo, "pesoBruto", numeroRequisicao);
            pedido.valor = numero(corpo, "valorPedido", numeroRequisicao);
            // The customer goes by the platform's id until the end, when every reference point is known.
            pedido.cliente = texto(corpo, "pontoReferenciaId");
            // When a repeated order gets no id in its answer, the earlier id stays in force and so
            // do its items.
            if (const QString id = idDado(requisicao.resposta); !id.isEmpty()) {
                idsPedidos.insert(id);
                idAtual.insert(pedido.pedido, id);
            }
            if (const auto posicao = posicaoPedido.constFind(pedido.pedido);
                posicao != posicaoPedido.cend()) {
                // Replacing in place keeps the order's first position, and the positions stored
                // for the others stay valid.
                pedidos[*posicao] = pedido;
            } else {
                posicaoPedido.insert(pedido.pedido, pedidos.size());
                pedidos.append(pedido);
            }
        } else if (tem(corpo, {"quantidade", "produtoId"})) {
            // The item's address holds its order's id.
            for (const QString& parte : requisicao.caminho.split(u'/', Qt::SkipEmptyParts))
                if (idsPedidos.contains(parte)) {
                    unidades[parte] += numero(corpo, "quantidade", numeroRequisicao);
                    // One item is added once, even if a later part of the address is also a known
                    // id.
                    break;
                }
        } else if (tem(corpo, {"codigo", "tipoPessoa", "cnPjCpf"})) {
            const QString id = idDado(requisicao.resposta);
            // Orders refer to customers by this id, so a customer without one could not be
            // matched.
            if (id.isEmpty())
                continue;
            PedidoRecebido cliente;
            codigoCliente.insert(id, texto(corpo, "codigo"));
            cliente.nomeCliente = texto(corpo, "nome");
            cliente.endereco = texto(corpo, "endereco");
            cliente.bairro = texto(corpo, "bairro");
            // The planner compares postal codes digit by digit from the left, so a separator would
            // shift the comparison.
            cliente.cep = soDigitos(texto(corpo, "cep"));
            cliente.latitude = coordenada(corpo, "latitude", numeroRequisicao);
            cliente.longitude = coordenada(corpo, "longitude", numeroRequisicao);
            clientes.insert(id, cliente);
        }
    }
    for (PedidoRecebido& pedido : pedidos) {
        pedido.volume = unidades.value(idAtual.value(pedido.pedido));
        const QString id = pedido.cliente;
        // The customers are keyed by the platform's id, so this must run while pedido.cliente
        // still holds it; the next line replaces it with the customer's own code.
        aplicaCliente(pedido, clientes);
        pedido.cliente = codigoCliente.value(id, id);
    }
    return pedidos;
}

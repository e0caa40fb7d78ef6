/*
 * Reads three order file layouts: two by character position and one split at semicolons. They
 * share one loop, lePedidos, which loads the file and hands each line to the layout's own
 * function, and one check of the order number. Each line gives one order, and a refused line ends
 * the reading of the whole file, so callers never get a partial list.
 */
#include "pedidosremessa.h"

#include "arquivotexto.h"
#include "camposlidos.h"

#include <QRegularExpression>

namespace {

// leLinha receives the line with its file and its number counted from 1, which is what a refusal
// can name.
template <typename LeLinha> QList<PedidoRecebido> lePedidos(const QString& caminho, LeLinha leLinha) {
    const ArquivoTexto arquivo = leArquivoTexto(caminho);
    QList<PedidoRecebido> pedidos;
    for (qsizetype i = 0; i < arquivo.linhas.size(); ++i)
        pedidos.append(leLinha(LinhaLida(caminho, int(i + 1), arquivo.linhas[i])));
    return pedidos;
}

// Accepts digits only, so a sign, a letter or an inner space is refused, as is an empty number.
void exigeNumeroPedido(const LinhaLida& linha, const QString& pedido) {
    if (pedido.isEmpty() || soDigitos(pedido) != pedido)
        linha.recusa(QStringLiteral("o número do pedido não é um número: \"%1\"").arg(pedido));
}

} // namespace

QList<PedidoRecebido> leListaPedidos(const QString& caminho) {
    // Weight then units, each by the pattern "000000000.000000" with the decimal separator of the day; a
    // value too large for the pattern takes more integer digits.
    static const QRegularExpression quantidades(QStringLiteral(R"(^(-?\d+[.,]\d{6})(-?\d+[.,]\d{6})$)"));
    return lePedidos(caminho, [](const LinhaLida& linha) {
        if (linha.texto().size() < 63)
            linha.recusa(
                QStringLiteral("a linha tem %1 caracteres, o leiaute pede 63").arg(linha.texto().size()));
        // No separator stands between the two quantities; the six decimals mark where the first
        // ends. "000000012.500000000000003.000000" splits into 12.5 and 3. The pattern is anchored
        // at both ends, so trailing characters are refused.
        const QRegularExpressionMatch numeros = quantidades.match(linha.texto().mid(31));
        if (!numeros.hasMatch())
            linha.recusa(QStringLiteral("peso e volume não seguem o padrão \"000000000.000000\""));
        PedidoRecebido pedido;
        pedido.cliente = linha.campo(1, 15);
        pedido.pedido = linha.campo(16, 15);
        exigeNumeroPedido(linha, pedido.pedido);
        pedido.pesoKg = linha.numero(numeros.captured(1), QStringLiteral("peso"));
        pedido.volume = linha.numero(numeros.captured(2), QStringLiteral("volume"));
        return pedido;
    });
}

QList<PedidoRecebido> leRemessaPedido(const QString& caminho) {
    constexpr qsizetype parteItem = 68;
    constexpr qsizetype partePedido = 118;
    return lePedidos(caminho, [](const LinhaLida& linha) {
        const qsizetype largura = linha.texto().size();
        // The width alone tells how many items the line holds: 118 is an order without items, 254
        // one with two. Any remainder means the columns of the last item cannot be relied on.
        if (largura < partePedido || (largura - partePedido) % parteItem != 0)
            linha.recusa(QStringLiteral("a linha tem %1 caracteres, o leiaute pede 118 e mais 68 por item")
                             .arg(largura));
        PedidoRecebido pedido;
        pedido.cliente = linha.campo(20, 15);
        pedido.pedido = semZerosAEsquerda(linha.campo(44, 15));
        exigeNumeroPedido(linha, pedido.pedido);
        pedido.valor = linha.numero(110, 9);
        // Columns count from 1, so the first item starts at 119, with its weight in 134 to 148 and
        // its units in 180 to 186, the item's last column. The next item starts at 187.
        for (qsizetype inicio = partePedido + 1; inicio < largura; inicio += parteItem) {
            pedido.pesoKg += linha.numero(inicio + 15, 15);
            pedido.volume += linha.numero(inicio + 61, 7);
        }
        return pedido;
    });
}

QList<PedidoRecebido> lePedidoRoadnet(const QString& caminho) {
    return lePedidos(caminho, [](const LinhaLida& linha) {
        // A ";" in the representative's name adds fields in the middle: the last three are the weights and
        // the units whatever comes before them.
        const QStringList campos = linha.texto().split(u';');
        // This minimum also keeps the indexes counted from the end clear of the first two fields.
        if (campos.size() < 7)
            linha.recusa(QStringLiteral("a linha tem %1 campos, o leiaute pede 7").arg(campos.size()));
        PedidoRecebido pedido;
        pedido.pedido = campos[0].trimmed();
        exigeNumeroPedido(linha, pedido.pedido);
        pedido.cliente = campos[1].trimmed();
        const qsizetype n = campos.size();
        pedido.pesoKg = linha.numero(campos[n - 3], QStringLiteral("peso"));
        // The value is not kept; the call makes a malformed field refuse the line like the other
        // two.
        linha.numero(campos[n - 2], QStringLiteral("peso CCO"));
        pedido.volume = linha.numero(campos[n - 1], QStringLiteral("volume"));
        return pedido;
    });
}

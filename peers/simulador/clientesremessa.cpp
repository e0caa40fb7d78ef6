/*
 * Builds a map from customer code to name and address out of two fixed-width layouts, then copies
 * an entry into an order. Both readers add to the map they are given, so calling them file by
 * file, oldest first, leaves the latest description of each customer. An error stops the reading
 * but leaves the entries already inserted.
 */
#include "clientesremessa.h"

#include "arquivotexto.h"
#include "camposlidos.h"

void leRemessaCliente(const QString& caminho, ClientesLidos& clientes) {
    const ArquivoTexto arquivo = leArquivoTexto(caminho);
    for (qsizetype i = 0; i < arquivo.linhas.size(); ++i) {
        const LinhaLida linha(caminho, int(i + 1), arquivo.linhas[i]);
        // The width is checked before any field is cut, so a shifted or truncated line is refused
        // rather than misread.
        linha.exigeLargura(237);
        if (linha.campo(1, 2) != QLatin1String("10"))
            linha.recusa(QStringLiteral("o tipo de registro não é \"10\""));
        PedidoRecebido cliente;
        cliente.nomeCliente = linha.campo(18, 30);
        cliente.endereco = linha.campo(48, 50);
        cliente.cidade = linha.campo(98, 30);
        cliente.bairro = linha.campo(128, 30);
        cliente.estado = linha.campo(158, 20);
        cliente.cep = soDigitos(linha.campo(178, 10));
        cliente.latitude = linha.coordenada(194, 10);
        cliente.longitude = linha.coordenada(205, 10);
        // insert replaces the entry of the same code. The key is trimmed but keeps its leading
        // zeros, so an order must carry its code in the same form to be found.
        clientes.insert(linha.campo(3, 15), cliente);
    }
}

void leListaClientes(const QString& caminho, ClientesLidos& clientes) {
    const ArquivoTexto arquivo = leArquivoTexto(caminho);
    for (qsizetype i = 0; i < arquivo.linhas.size(); ++i) {
        const LinhaLida linha(caminho, int(i + 1), arquivo.linhas[i]);
        linha.exigeLargura(225);
        // The list carries no district and no coordinates; its state is the state's name.
        PedidoRecebido cliente;
        cliente.nomeCliente = linha.campo(16, 60);
        cliente.endereco = linha.campo(76, 50);
        cliente.cidade = linha.campo(126, 30);
        cliente.estado = linha.campo(156, 20);
        cliente.cep = soDigitos(linha.campo(176, 10));
        clientes.insert(linha.campo(1, 15), cliente);
    }
}

// A customer that is found overwrites all eight fields, even with empty values: one from the list,
// which has no district, clears the order's district. One that is not found leaves the order as it
// was.
void aplicaCliente(PedidoRecebido& pedido, const ClientesLidos& clientes) {
    const auto cliente = clientes.constFind(pedido.cliente);
    if (cliente == clientes.cend())
        return;
    pedido.nomeCliente = cliente->nomeCliente;
    pedido.endereco = cliente->endereco;
    pedido.bairro = cliente->bairro;
    pedido.cidade = cliente->cidade;
    pedido.estado = cliente->estado;
    pedido.cep = cliente->cep;
    pedido.latitude = cliente->latitude;
    pedido.longitude = cliente->longitude;
}

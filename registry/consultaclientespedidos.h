#pragma once

#include <QHash>
#include <QString>
#include <functional>

class ConsultaCadastro;
class PedidosPendentes;
class TabelaConsulta;
class TDatabase;

// The registry check of the ticked pending orders, without a window: consults the customer of every ticked
// order whose category asks for it, records the outcome on the order and in the customer's history,
// unticks the orders of blocked customers and lists the outcome per order.
class ConsultaClientesPedidos final {
public:
    ConsultaClientesPedidos(TDatabase& database, ConsultaCadastro& sefaz, PedidosPendentes& pedidos,
                            TabelaConsulta& memPedidos);

    // True when a ticked order's category asks for a check.
    bool precisaConsulta() const;
    // Walks every order of the list. Raises only when the situation of a person's order cannot be written;
    // any other failure of an order lists it as an error and the walk goes on.
    void consultarDadosSefaz();

    // True while the order being handled was found blocked.
    bool bloqueado = false;
    // Orders that could not be consulted in this run.
    int qtdeNaoConsultado = 0;
    // The codes of the blocked customers, separated by carriage returns.
    QString sMsg;

    // Each row of the walk, counted from 1, of the list's rows.
    std::function<void(int linha, int linhas)> mostraAndamento = [](int, int) {};
    // The order about to be checked.
    std::function<void(qint64 pedido)> mostraPedido = [](qint64) {};

private:
    void consultaPedido(int linha);
    // The consult of a customer; a customer that got no answer in this run is not asked again.
    int consultaCliente(const QString& cgc, const QString& uf, int codigoEmpresa, QString& resposta);

    TDatabase& m_database;
    ConsultaCadastro& m_sefaz;
    PedidosPendentes& m_pedidos;
    TabelaConsulta& m_memPedidos;
    // The replies of the customers (CGC and state) that got no answer in this run.
    QHash<QString, QString> m_semResposta;
};

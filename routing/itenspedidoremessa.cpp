#include "itenspedidoremessa.h"

#include "errors.h"

ItensPedidoRemessa::ItensPedidoRemessa(ConsultaRemessa todos, ConsultaRemessa umPedido)
    : m_todos(std::move(todos)), m_umPedido(std::move(umPedido)) {}

ItensPedidoRemessa::Itens ItensPedidoRemessa::doPedido(TDatabase& database, int codigoEmpresa,
                                                       qint64 sequencialPedido) {
    if (!m_todosLidos && !m_umPorVez) {
        try {
            m_todos.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
            m_todos.open(database);
            m_todosLidos = true;
        } catch (const DatabaseError&) {
            m_todos.close();
            m_umPorVez = true;
        }
        for (int linha = 0; m_todosLidos && linha < m_todos.recordCount(); ++linha) {
            auto& faixa = m_faixas[m_todos.valor(linha, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong()];
            if (faixa.second == 0)
                faixa.first = linha;
            ++faixa.second;
        }
    }
    if (m_umPorVez) {
        m_umPedido.bind(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
        m_umPedido.bind(QStringLiteral("SEQUENCIAL_PEDIDO"), sequencialPedido);
        m_umPedido.open(database);
        return {m_umPedido, 0, m_umPedido.recordCount()};
    }
    const std::pair<int, int> faixa = m_faixas.value(sequencialPedido);
    return {m_todos, faixa.first, faixa.second};
}

void ItensPedidoRemessa::close() {
    m_todos.close();
    m_umPedido.close();
    m_faixas.clear();
    m_todosLidos = false;
    m_umPorVez = false;
}

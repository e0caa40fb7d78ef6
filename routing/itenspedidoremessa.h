#pragma once

#include "consultaremessa.h"

#include <QHash>
#include <utility>

class TDatabase;

// The item query of the order writers: the items of one order of the company, by product. At the first
// order it reads the items of every ticked order with one query; should that query fail, each order's items
// are read by a query of their own from then on, so that the file stops at the same order, with the same
// error, as it would with one query per order.
class ItensPedidoRemessa final {
public:
    // `todos` reads the items of every ticked order, ordered by order first; `umPedido` those of
    // :SEQUENCIAL_PEDIDO. Both take :CODIGO_EMPRESA.
    ItensPedidoRemessa(ConsultaRemessa todos, ConsultaRemessa umPedido);

    // The rows of one order's items within the query that holds them.
    struct Itens {
        const ConsultaRemessa& consulta;
        int primeira;
        int quantidade;
        QString texto(int item, const QString& coluna) const {
            return consulta.texto(primeira + item, coluna);
        }
        QVariant valor(int item, const QString& coluna) const {
            return consulta.valor(primeira + item, coluna);
        }
    };

    // Throws DatabaseError when the order's items cannot be read.
    Itens doPedido(TDatabase& database, int codigoEmpresa, qint64 sequencialPedido);
    void close();
    // The statement that reads the items of every ticked order.
    const QString& sqlTodos() const { return m_todos.sql(); }

private:
    ConsultaRemessa m_todos;
    ConsultaRemessa m_umPedido;
    bool m_todosLidos = false;
    bool m_umPorVez = false;
    QHash<qint64, std::pair<int, int>> m_faixas; // order → first row and row count in m_todos
};

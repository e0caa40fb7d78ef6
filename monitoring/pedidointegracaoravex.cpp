/*
 * Keeps the hand-over row of an order up to date: it looks the row up by order, then leaves it
 * alone, updates it or inserts a new one. The single exec at the end runs whichever statement was
 * prepared.
 */
#include "pedidointegracaoravex.h"

#include "sessionservices.h"
#include "sqlquery.h"

void registraPedidoIntegracao(TDatabase& database, qint64 sequencialPedido) {
    SqlQuery Q_PedidoIntegracao(database);
    Q_PedidoIntegracao.prepare(
        QStringLiteral("SELECT ID_PEDIDO_INTEGRACAO, SITUACAO_INTEGRACAO FROM ZORVA_VEN.PEDIDO_INTEGRACAO "
                       "WHERE SEQUENCIAL_PEDIDO = :sequencial_pedido"));
    Q_PedidoIntegracao.bind(QStringLiteral("sequencial_pedido"), sequencialPedido);
    Q_PedidoIntegracao.exec();
    // A second query object, because the first is still positioned on the row whose id the update
    // binds.
    SqlQuery gravacao(database);
    if (Q_PedidoIntegracao.next()) {
        if (Q_PedidoIntegracao.value(1).toString() == QLatin1String("E"))
            return;
        gravacao.prepare(QStringLiteral(" update zorva_ven.pedido_integracao set situacao_integracao = 'E' "
                                        "where id_pedido_integracao = :id"));
        gravacao.bind(QStringLiteral("id"), Q_PedidoIntegracao.value(0));
    } else {
        gravacao.prepare(QStringLiteral(
            "insert into zorva_ven.pedido_integracao (id_pedido_integracao, sequencial_pedido, "
            "situacao_pedido, "
            "situacao_integracao, nome_arquivo) values (:id, :sequencial_pedido, 'F', 'E', 'API')"));
        gravacao.bind(QStringLiteral("id"),
                      ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO")));
        gravacao.bind(QStringLiteral("sequencial_pedido"), sequencialPedido);
    }
    // The read is closed before the write runs, and after the last use of its row.
    Q_PedidoIntegracao.finish();
    gravacao.exec();
}

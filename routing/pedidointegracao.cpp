/*
 * Records which orders and customers went out in a file, and reads back the customers' recorded
 * states. Both writers pair an UPDATE by business key with an INSERT for the same row and run them
 * for each entry of the list. Nothing here commits, so keeping or undoing a partly written list is
 * up to the caller's transaction.
 */
#include "pedidointegracao.h"

#include "errors.h"
#include "listasin.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "upsert.h"

namespace {

// Surrounding spaces are accepted, so " 123 " gives 123. Empty text, "12a" or a value beyond 64
// bits throws, rather than letting the 0 that toLongLong returns be used as a key.
qlonglong number(const QString& text) {
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        throw Error(QStringLiteral("Número inválido: \"%1\"").arg(text));
    return value;
}

} // namespace

void atualizaPedidoIntegracao(TDatabase& database, const QList<PedidoEnviado>& pedidos,
                              const QString& nomeArquivo, const std::function<void()>& aposCada) {
    // Built once, outside the loop, so the same pair of statements serves every order.
    Upsert registro(
        database,
        QStringLiteral("UPDATE ZORVA_VEN.PEDIDO_INTEGRACAO SET SITUACAO_PEDIDO = :SITUACAO_PEDIDO, "
                       "SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO, NOME_ARQUIVO = :NOME_ARQUIVO "
                       "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
                       "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID_PEDIDO_INTEGRACAO, "
                       ":SEQUENCIAL_PEDIDO, :SITUACAO_PEDIDO, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO)"));
    for (const PedidoEnviado& pedido : pedidos) {
        // A number is drawn for each order, even one that already has a row. The UPDATE does not
        // set the id, so an existing row keeps its own and gaps in the sequence are normal.
        const qint64 id = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO"));
        registro.exec({{QStringLiteral("ID_PEDIDO_INTEGRACAO"), id},
                       {QStringLiteral("SEQUENCIAL_PEDIDO"), number(pedido.numeroPedido)},
                       {QStringLiteral("SITUACAO_PEDIDO"), pedido.situacaoPedido},
                       {QStringLiteral("SITUACAO_INTEGRACAO"), pedido.situacaoIntegracao},
                       {QStringLiteral("NOME_ARQUIVO"), nomeArquivo}});
        // The callback is optional and runs after the order's row is written; an exception from it
        // ends the loop with the later orders unwritten.
        if (aposCada)
            aposCada();
    }
}

void atualizaClienteIntegracao(TDatabase& database, const QList<ClienteEnviado>& clientes,
                               const QString& nomeArquivo) {
    Upsert registro(
        database,
        QStringLiteral("UPDATE ZORVA_VEN.CLIENTE_INTEGRACAO SET SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO, "
                       "NOME_ARQUIVO = :NOME_ARQUIVO WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"),
        QStringLiteral("INSERT INTO ZORVA_VEN.CLIENTE_INTEGRACAO (ID_CLIENTE_INTEGRACAO, CODIGO_CLIENTE, "
                       "SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID_CLIENTE_INTEGRACAO, :CODIGO_CLIENTE, "
                       ":SITUACAO_INTEGRACAO, :NOME_ARQUIVO)"));
    // Works as for orders, keyed by CODIGO_CLIENTE and without a callback. An invalid code throws
    // when its turn comes, after the earlier customers have been written.
    for (const ClienteEnviado& cliente : clientes) {
        const qint64 id = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_CLIENTE_INTEGRACAO"));
        registro.exec({{QStringLiteral("ID_CLIENTE_INTEGRACAO"), id},
                       {QStringLiteral("CODIGO_CLIENTE"), number(cliente.codigoCliente)},
                       {QStringLiteral("SITUACAO_INTEGRACAO"), cliente.situacaoIntegracao},
                       {QStringLiteral("NOME_ARQUIVO"), nomeArquivo}});
    }
}

QHash<qlonglong, QString> situacoesClientesIntegrados(TDatabase& database,
                                                      const QList<qlonglong>& codigosClientes) {
    QHash<qlonglong, QString> situacoes;
    // The codes are spread over as many IN lists as listasIn returns, one query each, and the
    // answers are merged into one hash. The codes are integers, so placing them in the SQL text
    // needs no quoting.
    for (const QString& lista : listasIn(codigosClientes)) {
        SqlQuery query(database);
        query.exec(
            QStringLiteral("SELECT CODIGO_CLIENTE, SITUACAO_INTEGRACAO FROM ZORVA_VEN.CLIENTE_INTEGRACAO "
                           "WHERE CODIGO_CLIENTE IN %1")
                .arg(lista));
        while (query.next())
            situacoes.insert(query.value(0).toLongLong(), query.value(1).toString());
    }
    // A customer without a row is absent from the hash, which differs from one present with an
    // empty state; test with contains() where that matters.
    return situacoes;
}

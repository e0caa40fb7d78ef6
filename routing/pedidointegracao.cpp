#include "pedidointegracao.h"

#include "errors.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "upsert.h"

namespace {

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
    Upsert registro(
        database,
        QStringLiteral("UPDATE ZORVA_VEN.PEDIDO_INTEGRACAO SET SITUACAO_PEDIDO = :SITUACAO_PEDIDO, "
                       "SITUACAO_INTEGRACAO = :SITUACAO_INTEGRACAO, NOME_ARQUIVO = :NOME_ARQUIVO "
                       "WHERE SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO"),
        QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO, "
                       "SITUACAO_PEDIDO, SITUACAO_INTEGRACAO, NOME_ARQUIVO) VALUES (:ID_PEDIDO_INTEGRACAO, "
                       ":SEQUENCIAL_PEDIDO, :SITUACAO_PEDIDO, :SITUACAO_INTEGRACAO, :NOME_ARQUIVO)"));
    for (const PedidoEnviado& pedido : pedidos) {
        const qint64 id = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO"));
        registro.exec({{QStringLiteral("ID_PEDIDO_INTEGRACAO"), id},
                       {QStringLiteral("SEQUENCIAL_PEDIDO"), number(pedido.numeroPedido)},
                       {QStringLiteral("SITUACAO_PEDIDO"), pedido.situacaoPedido},
                       {QStringLiteral("SITUACAO_INTEGRACAO"), pedido.situacaoIntegracao},
                       {QStringLiteral("NOME_ARQUIVO"), nomeArquivo}});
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
    for (const ClienteEnviado& cliente : clientes) {
        const qint64 id = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_CLIENTE_INTEGRACAO"));
        registro.exec({{QStringLiteral("ID_CLIENTE_INTEGRACAO"), id},
                       {QStringLiteral("CODIGO_CLIENTE"), number(cliente.codigoCliente)},
                       {QStringLiteral("SITUACAO_INTEGRACAO"), cliente.situacaoIntegracao},
                       {QStringLiteral("NOME_ARQUIVO"), nomeArquivo}});
    }
}

std::optional<QString> situacaoClienteIntegrado(TDatabase& database, const QVariant& codigoCliente) {
    SqlQuery query(database);
    query.prepare(QStringLiteral("SELECT SITUACAO_INTEGRACAO FROM ZORVA_VEN.CLIENTE_INTEGRACAO "
                                 "WHERE CODIGO_CLIENTE = :CODIGO_CLIENTE"));
    query.bind(QStringLiteral("CODIGO_CLIENTE"), codigoCliente);
    query.exec();
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

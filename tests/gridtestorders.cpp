#include "gridtestorders.h"

#include "sqlquery.h"

void insertOrders(TDatabase& database, const QList<TestOrder>& orders) {
    SqlQuery insert(database);
    insert.prepare(QStringLiteral("INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, "
                                  "SITUACAO, FECHADO, CODIGO_CLIENTE, VALOR, "
                                  "DATA_EMISSAO, OBSERVACAO) VALUES (:PEDIDO, :EMPRESA, :SITUACAO, 1, 1, "
                                  ":VALOR, :EMISSAO, :OBSERVACAO)"));
    for (const TestOrder& order : orders) {
        insert.bind(QStringLiteral("PEDIDO"), order.pedido);
        insert.bind(QStringLiteral("EMPRESA"), order.empresa);
        insert.bind(QStringLiteral("SITUACAO"), order.situacao);
        insert.bind(QStringLiteral("VALOR"), order.valor);
        insert.bind(QStringLiteral("EMISSAO"), order.emissao);
        insert.bind(QStringLiteral("OBSERVACAO"), order.observacao);
        insert.exec();
    }
}

QString ordersSql() {
    return QStringLiteral(
        "SELECT SEQUENCIAL_PEDIDO, SITUACAO, VALOR, DATA_EMISSAO, DATA_ENTREGA, OBSERVACAO "
        "FROM ZORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA ORDER BY SEQUENCIAL_PEDIDO");
}

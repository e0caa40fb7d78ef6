/*
 * Reads the figures of one order for the platform: the order joined with its customer and delivery
 * place, its items, and its gross weight. Q_Pedido and Q_ItemPedido run their SQL through
 * linhaConsulta and linhasConsulta, so callers read values by upper-case column name; the weight
 * comes from its own SqlQuery. Nothing is cached, so a second call sees ids written to the tables
 * since the first.
 */
#include "dadospedido.h"

#include "database.h"
#include "linhasconsulta.h"
#include "medidasitens.h"
#include "sqlquery.h"
#include "utilitariostexto.h"

namespace {

// The delivery place's column when the order has one, else the customer's.
QString doLocal(const QString& coluna) {
    // QString::arg replaces every %1 with the same name, so doLocal("CEP") picks L.CEP or C.CEP
    // and aliases the result CEP; readers need not know which table it came from. The choice hangs
    // on the delivery place's key, not on the column: a place with an empty CEP yields that empty
    // value, not the customer's.
    return QStringLiteral("CASE WHEN L.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN L.%1 ELSE C.%1 END %1")
        .arg(coluna);
}

} // namespace

std::optional<QVariantMap> Q_Pedido(TDatabase& database, int codigoEmpresa, qint64 sequencialPedido) {
    // %1 takes the dialect's spelling of the phone function and %2 to %5 the address columns, in
    // that order. The customer is an inner join, so an order without a matching customer row gives
    // no row; the type and the delivery place are left joins and may be null.
    const QString sql =
        QStringLiteral(
            "SELECT P.SEQUENCIAL_PEDIDO, P.DATA_ENTREGA, P.DATA_EMISSAO, P.VALOR, P.OBSERVACAO, "
            "C.CODIGO_CLIENTE, C.CGC, C.INSCRICAO_ESTADUAL, C.RAZAO_SOCIAL, %1(C.ID_ENTIDADE, NULL) "
            "TELEFONE, "
            "C.E_MAIL, C.CONTATO, %2, %3, %4, %5, T.ID_INTEGRACAO_RAVEX GRUPOREFERENCIAID, "
            "C.ID_INTEGRACAO_RAVEX PONTOREFERENCIAID, P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX, "
            "C.SEQUENCIAL_TIPO_CLIENTE, T.DESCRICAO DESCRICAO_TIPO_CLIENTE FROM ZORVA_VEN.PEDIDO P "
            "JOIN ZORVA_FIN.CLIENTE C ON C.CODIGO_CLIENTE = COALESCE(P.CODIGO_CLIENTE_REMESSA, "
            "P.CODIGO_CLIENTE) "
            "LEFT JOIN ZORVA_FIN.TIPO_CLIENTE T ON T.SEQUENCIAL_TIPO_CLIENTE = C.SEQUENCIAL_TIPO_CLIENTE "
            "LEFT JOIN ZORVA_FIN.LOCAL_ENTREGA L ON L.SEQUENCIAL_LOCAL_ENTREGA = P.SEQUENCIAL_LOCAL_ENTREGA "
            "WHERE P.CODIGO_EMPRESA = :codigo_empresa AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido")
            .arg(database.dialect().hostFunction(QStringLiteral("ZORVA_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE")),
                 doLocal(QStringLiteral("ENDERECO")), doLocal(QStringLiteral("NUMERO")),
                 doLocal(QStringLiteral("BAIRRO")), doLocal(QStringLiteral("CEP")));
    std::optional<QVariantMap> pedido =
        linhaConsulta(database, sql,
                      {{QStringLiteral("codigo_empresa"), codigoEmpresa},
                       {QStringLiteral("sequencial_pedido"), sequencialPedido}});
    if (!pedido)
        return pedido;
    QVariantMap& p = *pedido;
    const QString numero = p.value(QStringLiteral("NUMERO")).toString().trimmed();
    QString endereco = p.value(QStringLiteral("ENDERECO")).toString();
    // "Rua A" with number "12" becomes "Rua A, 12"; a null or blank number adds no dangling comma.
    if (!numero.isEmpty())
        endereco += QStringLiteral(", ") + numero;
    p.insert(QStringLiteral("ENDERECO"), endereco);
    const QString bairro = p.value(QStringLiteral("BAIRRO")).toString();
    // A null or empty district goes out as one space, so the field is not empty.
    p.insert(QStringLiteral("BAIRRO"), bairro.isEmpty() ? QStringLiteral(" ") : bairro);
    // The cut to 10 characters, and to 20 for the phone, comes after somenteNumeros, so the limit
    // counts only what that function keeps.
    p.insert(QStringLiteral("CEP"), somenteNumeros(p.value(QStringLiteral("CEP")).toString()).left(10));
    p.insert(QStringLiteral("TELEFONE"),
             somenteNumeros(p.value(QStringLiteral("TELEFONE")).toString()).left(20));
    return pedido;
}

QList<QVariantMap> Q_ItemPedido(TDatabase& database, int codigoEmpresa, qint64 sequencialPedido) {
    // Both joins are inner, so an item without a product row is left out. The order by the item's
    // key gives repeated reads the same sequence.
    return linhasConsulta(
        database,
        QStringLiteral(
            "SELECT I.QUANTIDADE, I.VALOR_UNITARIO, I.SEQUENCIAL_ITEM_PEDIDO, "
            "I.ID_INTEGRACAO_RAVEX ITEM_INTEGRACAO_RAVEX, P.ID_INTEGRACAO_RAVEX PED_INTEGRACAO_RAVEX, "
            "PR.ID_INTEGRACAO_RAVEX PROD_INTEGRACAO_RAVEX, PR.CODIGO_PRODUTO, PR.SEQUENCIAL_PRODUTO, "
            "PR.DESCRICAO, PR.UNIDADE_MEDIDA_INDEA, PR.PESO_BRUTO, PR.PESO_LIQUIDO, PR.PRECO_VENDA "
            "FROM ZORVA_VEN.ITEM_PEDIDO I JOIN ZORVA_VEN.PEDIDO P ON P.SEQUENCIAL_PEDIDO = "
            "I.SEQUENCIAL_PEDIDO "
            "JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
            "WHERE P.CODIGO_EMPRESA = :codigo_empresa AND P.SEQUENCIAL_PEDIDO = :sequencial_pedido "
            "ORDER BY I.SEQUENCIAL_ITEM_PEDIDO"),
        {{QStringLiteral("codigo_empresa"), codigoEmpresa},
         {QStringLiteral("sequencial_pedido"), sequencialPedido}});
}

QString pesoBrutoPedido(TDatabase& database, qint64 sequencialPedido) {
    SqlQuery Q_Peso(database);
    Q_Peso.prepare(QStringLiteral("SELECT SUM(%1) FROM ZORVA_VEN.ITEM_PEDIDO i JOIN ZORVA_VEN.PRODUTO pr "
                                  "ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO "
                                  "WHERE i.SEQUENCIAL_PEDIDO = :sequencial_pedido")
                       .arg(pesoItem()));
    Q_Peso.bind(QStringLiteral("sequencial_pedido"), sequencialPedido);
    Q_Peso.exec();
    Q_Peso.next();
    return QString::number(Q_Peso.value(0).toDouble(), 'f', 2);
}

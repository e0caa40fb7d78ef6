#include "listaspedidos.h"

#include "database.h"
#include "errors.h"
#include "medidasitens.h"
#include "painelprogresso.h"
#include "rowcachemodel.h"
#include "sqldialect.h"
#include "sqlquery.h"

#include <QDateTime>

namespace {

enum class Lista { Pendentes, Inconsistentes, Enviados };

// The totals of the listed orders, summed over every item of each, whatever its label: one pass over
// their items, instead of three look-ups per order.
QString totais(const SqlDialect& dialect) {
    return QStringLiteral("SELECT i.SEQUENCIAL_PEDIDO, SUM(%1) AS TOTAL_QTDE, SUM(%2) AS TOTAL_PESO, "
                          "SUM(COALESCE(ROUND(%3, 2), 0)) AS VALOR_TOTAL "
                          "FROM ZORVA_VEN.ITEM_PEDIDO i JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = "
                          "i.SEQUENCIAL_PRODUTO "
                          "WHERE i.SEQUENCIAL_PEDIDO IN (SELECT SEQUENCIAL_PEDIDO FROM lista) GROUP BY "
                          "i.SEQUENCIAL_PEDIDO")
        .arg(unidadesItem(dialect, UnidadesExpedidas::Sempre), pesoItem(), valorItem());
}

// The order's date that the company's filter letter names, by its day within the period.
QString periodo(const SqlDialect& dialect) {
    const QString dentro = QStringLiteral("(p.%1 >= ") + dialect.dayStart(QStringLiteral(":DATA_INICIAL")) +
                           QStringLiteral(" AND p.%1 < ") +
                           dialect.dayStart(QStringLiteral(":DATA_FINAL"), 1) + u')';
    return QStringLiteral("((par.ROTEIRIZAR_PEDIDOS_FILTRO = 'F' AND %1) OR (par.ROTEIRIZAR_PEDIDOS_FILTRO = "
                          "'E' AND %2) "
                          "OR (par.ROTEIRIZAR_PEDIDOS_FILTRO = 'T' AND %3))")
        .arg(dentro.arg(QStringLiteral("DATA_FATURAMENTO")), dentro.arg(QStringLiteral("DATA_EMISSAO")),
             dentro.arg(QStringLiteral("DATA_ENTREGA")));
}

// Address columns: the order's delivery location when it has one, else its customer.
QString endereco(const QString& column) {
    return QStringLiteral("CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN le.%1 ELSE c.%1 END")
        .arg(column);
}

// The list's columns, but for the totals.
QStringList colunas(const SqlDialect& dialect, Lista lista) {
    const bool enviados = lista == Lista::Enviados;
    const bool pendentes = lista == Lista::Pendentes;
    const QString telefone =
        QStringLiteral("SUBSTR(%1(%2(c.ID_ENTIDADE, NULL)), 1, 20)")
            .arg(dialect.hostFunction(QStringLiteral("ZORVA.SO_NUMERO")),
                 dialect.hostFunction(QStringLiteral("ZORVA_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE")));
    QStringList columns = {
        QStringLiteral("0 AS SELECIONADO"),
        QStringLiteral("p.SEQUENCIAL_PEDIDO"),
        QStringLiteral("CASE WHEN p.SITUACAO = 'C' THEN 'S' END AS PEDIDO_INATIVO"),
        QStringLiteral("p.SITUACAO"),
    };
    if (pendentes)
        columns << QStringLiteral("p.SITUACAO_SINTEGRA");
    else if (lista == Lista::Inconsistentes)
        columns << QStringLiteral(
            "CASE WHEN p.SITUACAO_SINTEGRA = 'B' THEN 'Bloqueado na SEFAZ' END AS SITUACAO_SINTEGRA");
    columns << QStringLiteral("p.DATA_EMISSAO") << QStringLiteral("p.DATA_ENTREGA")
            << QStringLiteral("SUBSTR(COALESCE(p.OBSERVACAO, c.NOME_FANTAZIA), 1, 20) AS OBSERVACAO_PEDIDO")
            << QStringLiteral("COALESCE(p.HORA_FINAL - p.HORA_INICIAL, 20) AS TEMPO_SERVICO")
            << QStringLiteral("c.CODIGO_CLIENTE") << QStringLiteral("c.RAZAO_SOCIAL")
            << QStringLiteral("c.NOME_FANTAZIA")
            // Street, then ", " and the number when there is one: a number without a street gives ", 15".
            << QStringLiteral("CASE WHEN %2 IS NOT NULL THEN COALESCE(%1, '') || ', ' || %2 ELSE %1 END AS "
                              "ENDERECO")
                   .arg(endereco(QStringLiteral("ENDERECO")), endereco(QStringLiteral("NUMERO")));
    // The sent list keeps the house number too: the Visilog sheets sent again from it need it.
    columns << QStringLiteral("COALESCE(%1, '0') AS NUMERO").arg(endereco(QStringLiteral("NUMERO")));
    for (const char* column : {"BAIRRO", "CIDADE", "UF"})
        columns << QStringLiteral("COALESCE(%1, ' ') AS %2")
                       .arg(endereco(QString::fromLatin1(column)), QString::fromLatin1(column));
    columns << QStringLiteral("COALESCE(CASE WHEN le.SEQUENCIAL_LOCAL_ENTREGA IS NOT NULL THEN el.NOME ELSE "
                              "e.NOME END, ' ') AS ESTADO")
            << QStringLiteral("SUBSTR(%1(%2), 1, 10) AS CEP")
                   .arg(dialect.hostFunction(QStringLiteral("ZORVA.SO_NUMERO")),
                        endereco(QStringLiteral("CEP")))
            << telefone + QStringLiteral(" AS TELEFONE") << QStringLiteral("'A' AS ID_ENTRADA")
            << QStringLiteral("c.SEQUENCIAL_REGIAO_VENDA") << QStringLiteral("rv.NOME");
    if (!enviados)
        columns << QStringLiteral("p.SEQUENCIAL_ROMANEIO");
    columns << QStringLiteral("r.NOME_FANTAZIA AS REPRESENTANTE");
    if (pendentes) {
        columns << QStringLiteral("c.CGC") << QStringLiteral("p.CODIGO_EMPRESA")
                << QStringLiteral("c.TIPO_PESSOA") << QStringLiteral("c.INSCRICAO_ESTADUAL")
                << QStringLiteral("c.E_MAIL") << QStringLiteral("c.CONTATO")
                << QStringLiteral("c.ID_INTEGRACAO_RAVEX")
                << QStringLiteral("COALESCE(cp.CONSULTA_SIT_CLIENTE_SEFAZ, 0) AS CONSULTA_SEFAZ")
                << QStringLiteral("tc.DESCRICAO AS DESCRICAO_TIPO_CLIENTE")
                << QStringLiteral("p.CODIGO_REPRESENTANTE");
    }
    if (enviados)
        columns << QStringLiteral("pi.NOME_ARQUIVO");
    return columns;
}

// FROM and WHERE of the orders the list holds (alias p), with their customer (c) and look-ups.
QString pedidosDaLista(const SqlDialect& dialect, Lista lista) {
    const bool enviados = lista == Lista::Enviados;
    const bool pendentes = lista == Lista::Pendentes;
    // The company's parameters first, then its orders by the period's index, then their look-ups.
    const QString join = u' ' + dialect.orderedJoin() + u' ';
    QString from =
        QStringLiteral(" FROM ZORVA_VEN.PARAMETROS par") + join +
        QStringLiteral("ZORVA_VEN.PEDIDO p ON p.CODIGO_EMPRESA = par.CODIGO_EMPRESA") + join +
        QStringLiteral("ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = COALESCE(p.CODIGO_CLIENTE_REMESSA, "
                       "p.CODIGO_CLIENTE)") +
        join + QStringLiteral("ZORVA_MAT.ESTADO e ON e.UF = c.UF") + join +
        QStringLiteral("ZORVA_FIN.REPRESENTANTE r ON r.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE");
    if (pendentes)
        from += join +
                QStringLiteral(
                    "ZORVA_FIN.TIPO_CLIENTE tc ON tc.SEQUENCIAL_TIPO_CLIENTE = c.SEQUENCIAL_TIPO_CLIENTE") +
                join +
                QStringLiteral("ZORVA_VEN.CATEGORIA_PEDIDO cp ON cp.SEQUENCIAL_CATEGORIA_PEDIDO = "
                               "p.SEQUENCIAL_CATEGORIA_PEDIDO");
    if (enviados)
        from += join +
                QStringLiteral("ZORVA_VEN.PEDIDO_INTEGRACAO pi ON pi.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO"
                               " AND pi.SITUACAO_INTEGRACAO = 'E'");
    from += QStringLiteral(
        " LEFT JOIN ZORVA_FIN.LOCAL_ENTREGA le ON le.SEQUENCIAL_LOCAL_ENTREGA = p.SEQUENCIAL_LOCAL_ENTREGA"
        " AND p.SEQUENCIAL_LOCAL_ENTREGA <> 0"
        " LEFT JOIN ZORVA_MAT.ESTADO el ON el.UF = le.UF"
        " LEFT JOIN ZORVA_FIN.REGIAO_VENDA rv ON rv.SEQUENCIAL_REGIAO_VENDA = c.SEQUENCIAL_REGIAO_VENDA");

    QStringList conditions = {
        QStringLiteral("par.CODIGO_EMPRESA = :CODIGO_EMPRESA"),
        QStringLiteral("p.CODIGO_EMPRESA = :CODIGO_EMPRESA"), periodo(dialect),
        QStringLiteral("EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO ir WHERE "
                       "ir.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO AND ir.ROTULO IS NULL)")};
    if (!enviados) {
        conditions << QStringLiteral("p.FECHADO = 1")
                   << QStringLiteral("p.SITUACAO = par.ROTEIRIZAR_PEDIDOS AND p.SITUACAO NOT IN ('C', 'R')")
                   << QStringLiteral("NOT EXISTS (SELECT 1 FROM ZORVA_VEN.PEDIDO_INTEGRACAO ji WHERE "
                                     "ji.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO)")
                   << (pendentes ? QStringLiteral("COALESCE(p.SITUACAO_SINTEGRA, 'N') <> 'B'")
                                 : QStringLiteral("p.SITUACAO_SINTEGRA = 'B'"));
    }
    return from + QStringLiteral("\n WHERE ") + conditions.join(QStringLiteral("\n   AND "));
}

QString sqlLista(const SqlDialect& dialect, Lista lista) {
    return QStringLiteral("WITH lista AS (SELECT ") +
           colunas(dialect, lista).join(QStringLiteral(",\n       ")) + pedidosDaLista(dialect, lista) +
           QStringLiteral("),\ntotais AS (") + totais(dialect) +
           QStringLiteral(
               ")\nSELECT l.*, l.TELEFONE AS FAX, t.TOTAL_QTDE, t.TOTAL_PESO, t.VALOR_TOTAL FROM lista l "
               "LEFT JOIN totais t ON t.SEQUENCIAL_PEDIDO = l.SEQUENCIAL_PEDIDO ORDER BY "
               "l.SEQUENCIAL_PEDIDO");
}

// The products of the list's orders whose items leave their volumes without a weight to divide by.
QString sqlProdutosSemPeso(const SqlDialect& dialect, Lista lista) {
    return QStringLiteral("SELECT DISTINCT pr.CODIGO_PRODUTO, pr.DESCRICAO FROM ZORVA_VEN.ITEM_PEDIDO i "
                          "JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO "
                          "WHERE i.SEQUENCIAL_PEDIDO IN (SELECT p.SEQUENCIAL_PEDIDO") +
           pedidosDaLista(dialect, lista) + QStringLiteral(") AND ") +
           semPesoParaVolumes(UnidadesExpedidas::Sempre) + QStringLiteral(" ORDER BY 1, 2");
}

const QString semPesoParaVolumesTexto = QStringLiteral(
    "Há item de pedido sem peso médio e sem peso líquido do produto: não foi possível calcular "
    "os volumes. Verifique o cadastro do produto.");

// The list refuses to open while an item's volumes have no weight to divide by, as the host's database
// does; the operator is told which products to complete.
ListQuery consultaLista(const SqlDialect& dialect, Lista lista) {
    return {sqlLista(dialect, lista), [semPeso = sqlProdutosSemPeso(dialect, lista)](
                                          TDatabase& database, const QVariantMap& parametros) {
                SqlQuery produtos(database);
                produtos.prepare(semPeso);
                produtos.bindUsed(parametros);
                produtos.exec();
                QString texto;
                while (produtos.next())
                    texto += u'\n' + produtos.value(0).toString() + QStringLiteral(" - ") +
                             produtos.value(1).toString();
                if (!texto.isEmpty())
                    throw Error(semPesoParaVolumesTexto + texto);
            }};
}

} // namespace

QString sqlParametros() {
    return QStringLiteral("SELECT * FROM ZORVA_VEN.PARAMETROS WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
}

ListQuery sqlPedidosPendentes(const SqlDialect& dialect) {
    return consultaLista(dialect, Lista::Pendentes);
}

ListQuery sqlPedidosInconsistentes(const SqlDialect& dialect) {
    return consultaLista(dialect, Lista::Inconsistentes);
}

ListQuery sqlPedidosEnviados(const SqlDialect& dialect) {
    return consultaLista(dialect, Lista::Enviados);
}

QString sqlRetornos(const SqlDialect& dialect) {
    return QStringLiteral(
               "SELECT r.codigo_empresa, r.id_retorno_roteirizador, r.data_importacao, "
               "CASE r.situacao WHEN 'P' THEN 'Pendente' WHEN 'F' THEN 'Finalizado' END AS situacaoDesc, "
               "r.situacao, r.arquivo, r.nome_arquivo, r.inconsistencias "
               "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR r "
               "WHERE r.codigo_empresa = :codigo_empresa AND %1 BETWEEN %2 AND %3 "
               "ORDER BY r.id_retorno_roteirizador")
        .arg(dialect.truncDay(QStringLiteral("r.data_importacao")),
             dialect.truncDay(dialect.dateParameter(QStringLiteral(":data_inicial"))),
             dialect.truncDay(dialect.dateParameter(QStringLiteral(":data_final"))));
}

void abreListaPedidos(RowCacheModel& lista, int codigoEmpresa, const QDate& inicial, const QDate& final,
                      Progress& progresso) {
    lista.setParam(QStringLiteral("CODIGO_EMPRESA"), codigoEmpresa);
    lista.setParam(QStringLiteral("DATA_INICIAL"), QDateTime(inicial, QTime(0, 0)));
    lista.setParam(QStringLiteral("DATA_FINAL"), QDateTime(final, QTime(0, 0)));
    const PainelProgresso painel(progresso, QStringLiteral("Localizando os pedidos..."));
    lista.open();
}

QList<EmpresaPermitida> empresasPermitidas(TDatabase& database) {
    SqlQuery empresas(database);
    const QString permissao = database.dialect().hostFunction(QStringLiteral("ZORVA.PERMISSAO_EMPRESA"));
    // The code as "09" prints it: the blank kept for the sign, two digits at least.
    empresas.exec(
        QStringLiteral("SELECT CODIGO_EMPRESA, ' ' || CASE WHEN CODIGO_EMPRESA < 10 THEN '0' ELSE '' END || "
                       "CODIGO_EMPRESA || ' - ' || RAZAO_SOCIAL AS NOME FROM ZORVA_FIS.EMPRESA "
                       "WHERE %1(CODIGO_EMPRESA) = 1 ORDER BY 2")
            .arg(permissao));
    QList<EmpresaPermitida> lista;
    while (empresas.next())
        lista.append({empresas.value(0), empresas.value(1).toString()});
    return lista;
}

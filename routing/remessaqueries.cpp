#include "remessaqueries.h"

#include "clienteremessa.h"
#include "medidasitens.h"
#include "sessionservices.h"
#include "sqldialect.h"

namespace {

QString marcados(const QString& coluna, ChaveClausulaIn chave) {
    return QStringLiteral("%1 IN (SELECT NUMERO FROM ZORVA.CLAUSULA_IN WHERE CHAVE = %2)")
        .arg(coluna)
        .arg(chaveNumerica(chave));
}

// Ticked orders of the company (alias p).
const QString pedidosMarcados =
    QStringLiteral("p.CODIGO_EMPRESA = :CODIGO_EMPRESA AND ") +
    marcados(QStringLiteral("p.SEQUENCIAL_PEDIDO"), ChaveClausulaIn::PedidosMarcados);

// Ascending with empty values last, on both backends alike.
QString nulosPorUltimo(const QString& coluna) {
    return QStringLiteral("CASE WHEN %1 IS NULL THEN 1 ELSE 0 END, %1").arg(coluna);
}

const QString itens = QStringLiteral(
    "ZORVA_VEN.ITEM_PEDIDO i JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = i.SEQUENCIAL_PEDIDO");

const QString ponto = QStringLiteral(".");

ConsultaRemessa itensPedido(const SqlDialect& dialect, const QString& pedidos) {
    const QString peso = pesoItem();
    const QString ordemItens =
        nulosPorUltimo(QStringLiteral("pr.CODIGO_PRODUTO")) + QStringLiteral(", i.SEQUENCIAL_ITEM_PEDIDO");
    return ConsultaRemessa(
        QStringLiteral("SELECT i.SEQUENCIAL_PEDIDO, pr.CODIGO_PRODUTO, "
                       "ROUND(%1, 0) AS QUANTIDADE_CAIXA, "
                       "%2 AS PESO_BRUTO, "
                       "ROUND(%3, 2) AS VALOR_TOTAL, "
                       "0 AS VOLUME, "
                       "CASE WHEN pr.TIPO_CLASSIFICACAO = 'CCO' THEN %2 ELSE 0 END AS PESO_CCO, "
                       "ROW_NUMBER() OVER (PARTITION BY i.SEQUENCIAL_PEDIDO ORDER BY %4) AS SEQ "
                       "FROM %5 "
                       "LEFT JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO "
                       "WHERE p.CODIGO_EMPRESA = :CODIGO_EMPRESA AND %6 "
                       "ORDER BY i.SEQUENCIAL_PEDIDO, %4")
            .arg(unidadesItem(dialect, UnidadesExpedidas::ForaDoModoEmbarqueB), peso, valorItem(), ordemItens,
                 itens, pedidos),
        {{QStringLiteral("QUANTIDADE_CAIXA"), textoFM(2, ponto)},
         {QStringLiteral("PESO_BRUTO"), textoFM(3, ponto)}});
}

} // namespace

ConsultaRemessa qryRemessaCliente(const SqlDialect& dialect) {
    return ConsultaRemessa(
        QStringLiteral(
            "SELECT DISTINCT %1 "
            "FROM ZORVA_VEN.PEDIDO p "
            "JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = COALESCE(p.CODIGO_CLIENTE_REMESSA, "
            "p.CODIGO_CLIENTE) "
            "LEFT JOIN ZORVA_FIN.LOCAL_ENTREGA l ON l.SEQUENCIAL_LOCAL_ENTREGA = p.SEQUENCIAL_LOCAL_ENTREGA "
            "LEFT JOIN ZORVA_FIN.TIPO_CADASTRO tp ON tp.ID_TIPO_CADASTRO = c.ID_TIPO_CADASTRO "
            "WHERE %2 AND UPPER(COALESCE(%3, '')) <> 'EX' "
            "ORDER BY RAZAO_SOCIAL, c.CODIGO_CLIENTE, ENDERECO")
            .arg(colunasClienteRemessa(dialect, NumeroAusente::NaoOcupaEspaco), pedidosMarcados,
                 doEndereco(QStringLiteral("UF"))));
}

ConsultaRemessa qryRemessaProduto() {
    return ConsultaRemessa(
        QStringLiteral("SELECT i.SEQUENCIAL_PEDIDO, pr.CODIGO_PRODUTO, pr.SEQUENCIAL_LINHA, "
                       "SUBSTR(pr.DESCRICAO, 1, 30) AS DESCRICAO, "
                       "pr.QUANTIDADE_CAIXA, pr.PESO_BRUTO, pr.PESO_LIQUIDO, "
                       "CASE WHEN pr.SITUACAO = 0 THEN 'A' ELSE 'I' END AS SITUACAO, "
                       "ROUND(%1, 2) AS VALOR_TOTAL "
                       "FROM %2 "
                       "JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO "
                       "WHERE %3 AND pr.SITUACAO = 0 "
                       "ORDER BY i.SEQUENCIAL_PEDIDO, SUBSTR(pr.DESCRICAO, 1, 30), pr.CODIGO_PRODUTO, "
                       "i.SEQUENCIAL_ITEM_PEDIDO")
            .arg(valorItem(), itens, pedidosMarcados),
        {{QStringLiteral("QUANTIDADE_CAIXA"), textoFM(2, ponto)},
         {QStringLiteral("PESO_BRUTO"), textoFM(2, ponto)},
         {QStringLiteral("PESO_LIQUIDO"), textoFM(2, ponto)}});
}

ConsultaRemessa qryRemessaPedido(const SqlDialect& dialect) {
    const QString peso = pesoItem();
    const QString dataRemessa = QStringLiteral("COALESCE(p.DATA_ENTREGA, p.DATA_EMISSAO)");
    return ConsultaRemessa(
        QStringLiteral(
            "SELECT COALESCE(p.CODIGO_CLIENTE_REMESSA, p.CODIGO_CLIENTE) AS CODIGO_CLIENTE, "
            "'O' AS TIPO_ENTREGA, "
            "%1 AS ANO, %1 AS MES, %1 AS DIA, "
            "p.SEQUENCIAL_PEDIDO, p.NUMERO_PEDIDO, p.CODIGO_REPRESENTANTE, "
            "%2 AS NOME_REPRESENTANTE, "
            "COALESCE(t.VALOR_TOTAL, 0) AS VALOR_TOTAL, t.TOTAL_QTDE, t.TOTAL_PESO, t.PESO_CCO "
            "FROM ZORVA_VEN.PEDIDO p "
            "LEFT JOIN ZORVA_FIN.REPRESENTANTE r ON r.CODIGO_REPRESENTANTE = p.CODIGO_REPRESENTANTE "
            "LEFT JOIN (SELECT i.SEQUENCIAL_PEDIDO, "
            "SUM(COALESCE(%3, 0)) AS VALOR_TOTAL, "
            "SUM(%4) AS TOTAL_QTDE, "
            "SUM(%5) AS TOTAL_PESO, "
            "SUM(CASE WHEN pr.TIPO_CLASSIFICACAO = 'CCO' THEN %5 ELSE 0 END) AS PESO_CCO "
            "FROM %6 JOIN ZORVA_VEN.PRODUTO pr ON pr.SEQUENCIAL_PRODUTO = i.SEQUENCIAL_PRODUTO "
            "WHERE %7 GROUP BY i.SEQUENCIAL_PEDIDO) t ON t.SEQUENCIAL_PEDIDO = p.SEQUENCIAL_PEDIDO "
            "WHERE %7 "
            "ORDER BY 1, %8, p.SEQUENCIAL_PEDIDO")
            .arg(dataRemessa, semCedilhaTil(QStringLiteral("r.RAZAO_SOCIAL")), valorItem(),
                 unidadesItem(dialect, UnidadesExpedidas::Sempre), peso, itens, pedidosMarcados,
                 nulosPorUltimo(QStringLiteral("p.NUMERO_PEDIDO"))),
        {{QStringLiteral("ANO"), textoData(QStringLiteral("yyyy"))},
         {QStringLiteral("MES"), textoData(QStringLiteral("MM"))},
         {QStringLiteral("DIA"), textoData(QStringLiteral("dd"))},
         {QStringLiteral("VALOR_TOTAL"), textoFM(2, ponto)},
         {QStringLiteral("TOTAL_QTDE"), textoFM(2, ponto)},
         {QStringLiteral("TOTAL_PESO"), textoFM(3, ponto)}});
}

ItensPedidoRemessa qryRemessaItensPedido(const SqlDialect& dialect) {
    return ItensPedidoRemessa(
        itensPedido(dialect,
                    marcados(QStringLiteral("p.SEQUENCIAL_PEDIDO"), ChaveClausulaIn::PedidosMarcados)),
        itensPedido(dialect, QStringLiteral("p.SEQUENCIAL_PEDIDO = :SEQUENCIAL_PEDIDO")));
}

ConsultaRemessa qryRemessaVeiculo() {
    return ConsultaRemessa(
        QStringLiteral(
            "SELECT REPLACE(e.NUMERO_PLACA, ' ', '') AS NUMERO_PLACA, e.CODIGO_EQUIPAMENTO AS CODIGO, "
            "CASE WHEN e.ATIVO_INATIVO = 'A' THEN '000' ELSE '001' END AS SITUACAO, "
            "e.CAPACIDADE_CARGA, e.CAPACIDADE_M3 "
            "FROM ZORVA_FRO.EQUIPAMENTO e "
            "WHERE %1 AND e.ATIVO_INATIVO = 'A' "
            "ORDER BY %2, e.CODIGO_EQUIPAMENTO")
            .arg(marcados(QStringLiteral("e.CODIGO_EQUIPAMENTO"), ChaveClausulaIn::VeiculosCargaInicial),
                 nulosPorUltimo(QStringLiteral("e.NUMERO_PLACA"))),
        {{QStringLiteral("CAPACIDADE_CARGA"), textoFM(2, QString())},
         {QStringLiteral("CAPACIDADE_M3"), textoFM(2, QString())}});
}

ConsultaRemessa qryCargaInicialProduto() {
    return ConsultaRemessa(
        QStringLiteral(
            "SELECT pr.CODIGO_PRODUTO, pr.SEQUENCIAL_LINHA, SUBSTR(pr.DESCRICAO, 1, 30) AS DESCRICAO, "
            "pr.QUANTIDADE_CAIXA, pr.PESO_BRUTO, pr.PESO_LIQUIDO, "
            "CASE WHEN pr.SITUACAO = 0 THEN 'A' ELSE 'I' END AS SITUACAO "
            "FROM ZORVA_VEN.PRODUTO pr "
            "JOIN ZORVA_MAT.MATERIAL m ON m.CODIGO_MATERIAL = pr.CODIGO_MATERIAL "
            "WHERE pr.SITUACAO = 0 AND %1 AND %2 "
            "ORDER BY pr.DESCRICAO, pr.CODIGO_PRODUTO")
            .arg(marcados(QStringLiteral("m.CODIGO_FAMILIA"), ChaveClausulaIn::FamiliasCargaInicial),
                 marcados(QStringLiteral("m.CODIGO_GRUPO"), ChaveClausulaIn::GruposCargaInicial)),
        {{QStringLiteral("QUANTIDADE_CAIXA"), textoFM(2, ponto)},
         {QStringLiteral("PESO_BRUTO"), textoFM(2, ponto)},
         {QStringLiteral("PESO_LIQUIDO"), textoFM(2, ponto)}});
}

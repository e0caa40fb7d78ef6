#pragma once

#include <QString>
#include <QStringList>

// The statements behind the host procedures of the manifests, shared by the PostgreSQL functions and
// the SQLite functions so that both backends behave alike. :ROMANEIO and :RETORNO are the arguments.
namespace hostdb::procedures {

// Delivery sequence of a manifest's orders: the order loaded last is delivered first. The loading order
// is the order's own, else the one of its latest route return.
inline const QString ajustaSequenciaPedidos = QStringLiteral(R"(
UPDATE ZORVA_VEN.PEDIDO AS pu SET SEQUENCIA_ENTREGA = s.SEQUENCIA
  FROM (SELECT p2.SEQUENCIAL_PEDIDO,
               ROW_NUMBER() OVER (ORDER BY COALESCE(p2.ORDEM_CARREGAMENTO,
                                    (SELECT rp.ORDEM_CARREGAMENTO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp
                                      WHERE rp.SEQUENCIAL_PEDIDO = p2.SEQUENCIAL_PEDIDO
                                      ORDER BY rp.ID_RETORNO_ROTEIRIZADOR_PEDIDO DESC LIMIT 1)) DESC NULLS LAST,
                                  p2.SEQUENCIAL_PEDIDO) AS SEQUENCIA
          FROM ZORVA_VEN.PEDIDO p2
         WHERE p2.SEQUENCIAL_ROMANEIO = :ROMANEIO) s
 WHERE pu.SEQUENCIAL_PEDIDO = s.SEQUENCIAL_PEDIDO)");

// The manifests a return created: those its orders are on, and those linked to it directly.
inline const QString romaneiosDoRetorno = QStringLiteral(R"(
SELECT p.SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp
  JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO
 WHERE rp.ID_RETORNO_ROTEIRIZADOR = :RETORNO AND p.SEQUENCIAL_ROMANEIO IS NOT NULL
UNION
SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.ROMANEIO WHERE ID_RETORNO_ROTEIRIZADOR = :RETORNO)");

// Why a routing cannot be undone, first reason first: a manifest already shipped, an order billed.
inline const QString motivoRecusa = QStringLiteral(R"(
SELECT 'Não foi possível desfazer a rota: o romaneio ' || r.SEQUENCIAL_ROMANEIO || ' já foi expedido.' AS MOTIVO,
       1 AS ORDEM, r.SEQUENCIAL_ROMANEIO AS CHAVE
  FROM ZORVA_VEN.ROMANEIO r
 WHERE r.DATA_EXPEDICAO IS NOT NULL AND r.SEQUENCIAL_ROMANEIO IN ()") +
                                    romaneiosDoRetorno + QStringLiteral(R"()
UNION ALL
SELECT 'Não foi possível desfazer a rota: o pedido ' || p.SEQUENCIAL_PEDIDO || ' já foi faturado.', 2, p.SEQUENCIAL_PEDIDO
  FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp
  JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO
 WHERE rp.ID_RETORNO_ROTEIRIZADOR = :RETORNO AND p.SITUACAO = 'F'
 ORDER BY 2, 3)");

// A refused undo leaves its reason on the return record.
inline const QString registraMotivoRecusa =
    QStringLiteral("UPDATE ZORVA_VEN.RETORNO_ROTEIRIZADOR SET INCONSISTENCIAS = (SELECT MOTIVO FROM (") +
    motivoRecusa + QStringLiteral(") recusa LIMIT 1) WHERE ID_RETORNO_ROTEIRIZADOR = :RETORNO");

// Undoing a routing, once the manifests are in DESFAZER_ROMANEIOS: unlink the orders, remove the
// manifests with their trip expenses, the return's orders and the return record.
inline const QStringList desfaz = {
    QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET SEQUENCIAL_ROMANEIO = NULL, USUARIO_INCLUSAO_ROMANEIO = NULL, "
        "DATA_INCLUSAO_ROMANEIO = NULL, ORDEM_CARREGAMENTO = NULL, SEQUENCIA_ENTREGA = NULL "
        "WHERE SEQUENCIAL_ROMANEIO IN (SELECT SEQUENCIAL_ROMANEIO FROM DESFAZER_ROMANEIOS)"),
    QStringLiteral(
        "DELETE FROM ZORVA_FRO.ITEM_LANCAMENTO_DESPESA WHERE SEQUENCIAL_CONTROLE IN "
        "(SELECT SEQUENCIAL_CONTROLE FROM ZORVA_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO IN "
        "(SELECT SEQUENCIAL_ROMANEIO FROM DESFAZER_ROMANEIOS))"),
    QStringLiteral("DELETE FROM ZORVA_FRO.LANCAMENTO_DESPESA WHERE SEQUENCIAL_ROMANEIO IN "
                   "(SELECT SEQUENCIAL_ROMANEIO FROM DESFAZER_ROMANEIOS)"),
    QStringLiteral("DELETE FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO IN "
                   "(SELECT SEQUENCIAL_ROMANEIO FROM DESFAZER_ROMANEIOS)"),
    QStringLiteral(
        "DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE ID_RETORNO_ROTEIRIZADOR = :RETORNO"),
    QStringLiteral("DELETE FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = :RETORNO"),
    QStringLiteral("DELETE FROM DESFAZER_ROMANEIOS"),
};

} // namespace hostdb::procedures

#include "retornosroteirizados.h"

#include "database.h"
#include "errors.h"
#include "sqldialect.h"
#include "sqlquery.h"
#include "transacao.h"

std::optional<QString> desfazRoteirizacao(TDatabase& database, qint64 idRetorno) {
    try {
        Transacao transacao(database);
        SqlQuery desfaz(database);
        desfaz.prepare(
            database.dialect().callProcedure(QStringLiteral("ZORVA_VEN.PKG_ROMANEIO.DESFAZER_ROTEIRIZADOS"),
                                             QStringLiteral(":p_id_retorno_roteirizador")));
        desfaz.bind(QStringLiteral("p_id_retorno_roteirizador"), idRetorno);
        desfaz.exec();
        desfaz.finish();
        transacao.commit();
        return std::nullopt;
    } catch (const std::exception& erro) {
        return errorText(erro);
    }
}

QString sqlRomaneiosDoRetorno(const SqlDialect& dialect) {
    // The imports date a manifest's departure (DATA_SAIDA, with its time) and leave HORA_SAIDA to the
    // host: its time shows until the host sets one.
    const QString horaSaida =
        QStringLiteral("COALESCE(ro.HORA_SAIDA, %1)").arg(dialect.timeOfDay(QStringLiteral("ro.DATA_SAIDA")));
    return QStringLiteral(
               "SELECT p.SEQUENCIAL_ROMANEIO, ro.DATA_SAIDA, %1 AS HORA_SAIDA, e.NUMERO_PLACA, "
               "m.DESCRICAO AS MODELO, pr.DESCRICAO AS PROPRIETARIO, ro.ID_INTEGRACAO_RAVEX "
               "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp "
               "JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO "
               "JOIN ZORVA_VEN.ROMANEIO ro ON ro.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO "
               "LEFT JOIN ZORVA_FRO.EQUIPAMENTO e ON e.CODIGO_EQUIPAMENTO = ro.CODIGO_VEICULO "
               "LEFT JOIN ZORVA_FRO.PROPRIETARIO pr ON pr.CODIGO_PROPRIETARIO = e.CODIGO_PROPRIETARIO "
               "LEFT JOIN ZORVA_FRO.MODELO m ON m.CODIGO_MODELO = e.CODIGO_MODELO "
               "WHERE rp.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO "
               "GROUP BY p.SEQUENCIAL_ROMANEIO, ro.DATA_SAIDA, ro.HORA_SAIDA, e.NUMERO_PLACA, m.DESCRICAO, "
               "pr.DESCRICAO, ro.ID_INTEGRACAO_RAVEX "
               "ORDER BY p.SEQUENCIAL_ROMANEIO")
        .arg(horaSaida);
}

QString sqlPedidosDoRetorno() {
    return QStringLiteral(
        "SELECT p.SEQUENCIAL_PEDIDO, p.DATA_EMISSAO, c.RAZAO_SOCIAL, p.VALOR, p.ORDEM_CARREGAMENTO, "
        "p.SEQUENCIAL_ROMANEIO, p.ID_INTEGRACAO_RAVEX "
        "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp "
        "JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO "
        "LEFT JOIN ZORVA_FIN.CLIENTE c ON c.CODIGO_CLIENTE = p.CODIGO_CLIENTE "
        "WHERE rp.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO AND p.SEQUENCIAL_ROMANEIO = :ROMANEIO "
        "ORDER BY p.SEQUENCIAL_PEDIDO");
}

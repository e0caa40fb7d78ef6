#include "retornosroteirizados.h"

#include "database.h"
#include "errors.h"
#include "sqlquery.h"
#include "transacao.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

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

QString gravaArquivoRetornoParaVer(const QByteArray& conteudo, const QString& nomeGuardado) {
    // A stored name may come from another workstation with its folders, in either separator.
    QString nome = nomeGuardado.section(QRegularExpression(QStringLiteral(R"([/\\])")), -1).trimmed();
    if (nome.isEmpty() || nome == QLatin1String(".") || nome == QLatin1String(".."))
        nome = QStringLiteral("retorno.txt");
    if (!nome.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) &&
        !nome.endsWith(QLatin1String(".csv"), Qt::CaseInsensitive))
        nome += QStringLiteral(".txt");

    // QTemporaryDir creates the folder anew with the owner's rights only; it stays for the viewer.
    QTemporaryDir pasta(QDir(QDir::tempPath()).filePath(QStringLiteral("zorva-retorno-XXXXXX")));
    if (!pasta.isValid())
        throw Error(QStringLiteral("Não foi possível criar a pasta temporária: %1").arg(pasta.errorString()));
    pasta.setAutoRemove(false);
    const QString caminho = pasta.filePath(nome);
    QFile arquivo(caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        arquivo.write(conteudo) != conteudo.size() || !arquivo.flush())
        throw Error(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2")
                        .arg(caminho, arquivo.errorString()));
    return caminho;
}

QString sqlRomaneiosDoRetorno() {
    return QStringLiteral(
        "SELECT p.SEQUENCIAL_ROMANEIO, ro.DATA_SAIDA, ro.HORA_SAIDA, e.NUMERO_PLACA, m.DESCRICAO AS MODELO, "
        "pr.DESCRICAO AS PROPRIETARIO, ro.ID_INTEGRACAO_RAVEX "
        "FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO rp "
        "JOIN ZORVA_VEN.PEDIDO p ON p.SEQUENCIAL_PEDIDO = rp.SEQUENCIAL_PEDIDO "
        "JOIN ZORVA_VEN.ROMANEIO ro ON ro.SEQUENCIAL_ROMANEIO = p.SEQUENCIAL_ROMANEIO "
        "LEFT JOIN ZORVA_FRO.EQUIPAMENTO e ON e.CODIGO_EQUIPAMENTO = ro.CODIGO_VEICULO "
        "LEFT JOIN ZORVA_FRO.PROPRIETARIO pr ON pr.CODIGO_PROPRIETARIO = e.CODIGO_PROPRIETARIO "
        "LEFT JOIN ZORVA_FRO.MODELO m ON m.CODIGO_MODELO = e.CODIGO_MODELO "
        "WHERE rp.ID_RETORNO_ROTEIRIZADOR = :ID_RETORNO "
        "GROUP BY p.SEQUENCIAL_ROMANEIO, ro.DATA_SAIDA, ro.HORA_SAIDA, e.NUMERO_PLACA, m.DESCRICAO, "
        "pr.DESCRICAO, ro.ID_INTEGRACAO_RAVEX "
        "ORDER BY p.SEQUENCIAL_ROMANEIO");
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

#include "demopeers.h"

#include "hostdb.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>

namespace hostdb {
namespace {

void run(QSqlDatabase& db, const QString& sql, const QVariantList& values) {
    QSqlQuery query(db);
    if (!query.prepare(sql))
        throw Failure(("falha ao preparar: " + query.lastError().text()).toStdString());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        throw Failure(("falha ao apontar os serviços: " + query.lastError().text()).toStdString());
}

// A console resource keeps its path (and query) and takes the platform's scheme, host and port.
QString onPlatform(const QString& resource, const QUrl& platform) {
    QUrl url(resource);
    url.setScheme(platform.scheme());
    url.setHost(platform.host());
    url.setPort(platform.port());
    return url.toString();
}

} // namespace

void pointDemoAtPeers(QSqlDatabase& db, const DemoPeers& peers) {
    if (!db.transaction())
        throw Failure(("falha ao abrir a transação: " + db.lastError().text()).toStdString());
    try {
        if (peers.relayPort > 0)
            run(db, QStringLiteral("UPDATE ZORVA_NFE.PARAMETROS SET EDOC_HOST = ?, EDOC_PORTA = ?"),
                {QStringLiteral("127.0.0.1"), QString::number(peers.relayPort)});
        if (!peers.platformUrl.isEmpty()) {
            const QUrl platform(peers.platformUrl);
            QSqlQuery resources(db);
            if (!resources.exec(QStringLiteral(
                    "SELECT ID_INTEGRACAO_RECURSO, STORED_PROCEDURE FROM ZORVA_MAT.INTEGRACAO_RECURSO")))
                throw Failure(("falha ao ler os recursos: " + resources.lastError().text()).toStdString());
            QList<std::pair<QVariant, QString>> moved;
            while (resources.next())
                moved.append({resources.value(0), onPlatform(resources.value(1).toString(), platform)});
            for (const auto& [id, url] : moved)
                run(db,
                    QStringLiteral("UPDATE ZORVA_MAT.INTEGRACAO_RECURSO SET STORED_PROCEDURE = ? "
                                   "WHERE ID_INTEGRACAO_RECURSO = ?"),
                    {url, id});
        }
        if (!peers.exportRoot.isEmpty()) {
            QSqlQuery companies(db);
            if (!companies.exec(QStringLiteral("SELECT CODIGO_EMPRESA FROM ZORVA_VEN.PARAMETROS "
                                               "WHERE CAMINHO_GRAVACAO_ARQUIVO_EXP IS NOT NULL")))
                throw Failure(("falha ao ler as empresas: " + companies.lastError().text()).toStdString());
            QVariantList codes;
            while (companies.next())
                codes.append(companies.value(0));
            for (const QVariant& code : codes) {
                // The text lists and sheets are written into a folder that must exist.
                const QString folder =
                    QDir(peers.exportRoot).filePath(QStringLiteral("empresa-%1").arg(code.toInt()));
                if (!QDir().mkpath(folder))
                    throw Failure(("não foi possível criar a pasta " + folder).toStdString());
                run(db,
                    QStringLiteral("UPDATE ZORVA_VEN.PARAMETROS SET CAMINHO_GRAVACAO_ARQUIVO_EXP = ? "
                                   "WHERE CODIGO_EMPRESA = ?"),
                    {folder, code});
            }
        }
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit())
        throw Failure(("falha ao gravar: " + db.lastError().text()).toStdString());
}

} // namespace hostdb

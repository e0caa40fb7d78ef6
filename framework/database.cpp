#include "database.h"

#include "errors.h"
#include "librarysettings.h"
#include "postgresconnection.h"
#include "sqlitelibraryfunctions.h"
#include "sqlquery.h"

#include <QDir>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <algorithm>
#include <utility>

TDatabase::TDatabase() = default;

TDatabase::~TDatabase() {
    close();
}

bool TDatabase::isConnected() const {
    return m_db.isValid() && m_db.isOpen();
}

void TDatabase::adopt(const QSqlDatabase& host) {
    if (!host.isValid() || !host.isOpen())
        throw DatabaseError(QStringLiteral("A conexão do sistema não está aberta."));
    release();
    m_dialect = SqlDialect::forDriver(host.driverName());
    m_db = host;
    m_adopted = true;
    if (m_dialect->isSqlite())
        registerLibraryFunctions(m_db);
}

void TDatabase::release() {
    m_sorteio.reset();
    if (!m_sequenceConnectionName.isEmpty()) {
        {
            QSqlDatabase sequences = QSqlDatabase::database(m_sequenceConnectionName, false);
            sequences.close();
        }
        QSqlDatabase::removeDatabase(m_sequenceConnectionName);
        m_sequenceConnectionName.clear();
        m_blocosSequencia.clear();
    }
    if (m_dialect && m_dialect->isSqlite() && m_db.isOpen())
        unregisterLibraryFunctions(m_db);
    const QString ownName = m_ownConnection ? m_db.connectionName() : QString();
    if (m_ownConnection)
        m_db.close();
    m_db = QSqlDatabase();
    if (!ownName.isEmpty())
        QSqlDatabase::removeDatabase(ownName);
    m_adopted = false;
    m_ownConnection = false;
    m_dialect.reset();
}

void TDatabase::close() {
    const auto datasets = m_datasets;
    for (const auto& [id, closer] : datasets)
        closer();
    release();
}

QSqlDatabase& TDatabase::connection() {
    if (!isConnected())
        openOwnConnection();
    return m_db;
}

const SqlDialect& TDatabase::dialect() {
    if (!m_dialect)
        connection();
    return *m_dialect;
}

void TDatabase::setParams(const QStringList& params) {
    if (isConnected())
        throw DatabaseError(
            QStringLiteral("Os parâmetros da conexão só podem mudar com a conexão liberada."));
    m_params = params;
}

QString TDatabase::param(const QString& name) const {
    const QString prefix = name + u'=';
    for (const QString& line : m_params) {
        if (line.startsWith(prefix, Qt::CaseInsensitive))
            return line.mid(prefix.size());
    }
    return {};
}

int TDatabase::registerDataset(std::function<void()> closer) {
    const int id = m_nextDatasetId++;
    m_datasets.append({id, std::move(closer)});
    return id;
}

void TDatabase::unregisterDataset(int id) {
    m_datasets.removeIf([id](const auto& entry) { return entry.first == id; });
}

void TDatabase::openOwnConnection() {
    release();
    const QString driver = deploymentSetting(QStringLiteral("DB_DRIVER"), QStringLiteral("QPSQL"));
    if (driver != QLatin1String("QPSQL"))
        throw DatabaseError(
            QStringLiteral("Sem conexão do sistema: a biblioteca só abre conexão própria em PostgreSQL."));
    const QString name = databaseName() + u'.' + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_db = QSqlDatabase::addDatabase(driver, name);
    m_db.setDatabaseName(deploymentSetting(QStringLiteral("DB_NAME")));
    m_db.setHostName(deploymentSetting(QStringLiteral("DB_HOST")));
    m_db.setPort(deploymentSetting(QStringLiteral("DB_PORT"), QStringLiteral("5432")).toInt());
    m_db.setUserName(deploymentSetting(QStringLiteral("DB_USER")));
    m_db.setPassword(deploymentSetting(QStringLiteral("DB_PASSWORD")));
    m_ownConnection = true;
    m_dialect = SqlDialect::forDriver(driver);
    if (!m_db.open()) {
        const QString text = m_db.lastError().text();
        release();
        throw DatabaseError(text);
    }
    // A connection that could not be set up is not kept.
    auto releaseOnFailure = qScopeGuard([this] { release(); });
    if (afterConnect)
        afterConnect(*this);
    releaseOnFailure.dismiss();
}

QString TDatabase::sqliteSequenceFile() {
    QSqlQuery list(m_db);
    if (!list.exec(QStringLiteral("PRAGMA database_list")))
        throwDatabaseError(list);
    while (list.next()) {
        if (list.value(1).toString().compare(QLatin1String("ZORVA"), Qt::CaseInsensitive) == 0)
            return QFileInfo(list.value(2).toString()).absoluteDir().filePath(sqliteSequenceFileName());
    }
    throw DatabaseError(QStringLiteral("O banco ZORVA não está anexado à conexão."));
}

bool TDatabase::startTransaction() {
    QSqlDatabase& db = connection();
    if (inTransaction())
        return false;
    if (!dialect().isSqlite()) {
        if (!db.transaction())
            throw DatabaseError(db.lastError().text());
        return true;
    }
    // Every transaction of the library writes: taking the write lock of every attached file at the start
    // makes a second writer wait for the first instead of both reading and then failing to write.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE"))) {
        if (isSqliteBusy(begin.lastError()))
            throw DatabaseError(
                QStringLiteral("Outra estação está gravando neste banco de dados. Tente novamente em alguns "
                               "instantes."));
        throwDatabaseError(begin);
    }
    return true;
}

bool TDatabase::inTransaction() {
    QSqlDatabase& db = connection();
    return dialect().isSqlite() ? sqliteInTransaction(db) : postgresInTransaction(db);
}

void TDatabase::commit() {
    QSqlDatabase& db = connection();
    if (!db.commit())
        throw DatabaseError(db.lastError().text());
}

void TDatabase::rollback() {
    if (isConnected())
        m_db.rollback();
}

qint64 TDatabase::nextSequenceValue(const QString& name) {
    QSqlDatabase& db = connection();
    if (!dialect().isSqlite()) {
        if (!m_sorteio) {
            m_sorteio.emplace(db);
            if (!m_sorteio->prepare(QStringLiteral("SELECT nextval(:nome)"))) {
                const QSqlQuery falhou = *std::exchange(m_sorteio, std::nullopt);
                throwDatabaseError(falhou);
            }
        }
        QSqlQuery& draw = *m_sorteio;
        draw.bindValue(QStringLiteral(":nome"), name.toLower());
        if (!draw.exec() || !draw.next())
            throwDatabaseError(draw);
        const qint64 valor = draw.value(0).toLongLong();
        draw.finish();
        return valor;
    }
    if (m_sequenceConnectionName.isEmpty()) {
        const QString file = sqliteSequenceFile();
        if (!QFileInfo::exists(file))
            throw DatabaseError(QStringLiteral("Arquivo de sequências não encontrado: %1").arg(file));
        const QString connectionName = databaseName() + QStringLiteral(".sequencias.") +
                                       QUuid::createUuid().toString(QUuid::WithoutBraces);
        QSqlDatabase sequences = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        sequences.setDatabaseName(file);
        sequences.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!sequences.open()) {
            const QString text = sequences.lastError().text();
            sequences = QSqlDatabase();
            QSqlDatabase::removeDatabase(connectionName);
            throw DatabaseError(text);
        }
        m_sequenceConnectionName = connectionName;
    }
    // As a server's sequence cache: one synced commit reserves a block of values, handed out from memory.
    // Another connection's reservation starts after the block; a crash loses only its unused part.
    const QString key = name.trimmed().toUpper();
    BlocoSequencia& bloco = m_blocosSequencia[key];
    if (bloco.restantes == 0) {
        const int tamanho =
            std::max(1, deploymentSetting(QStringLiteral("SEQUENCE_CACHE"), QStringLiteral("20")).toInt());
        QSqlQuery draw(QSqlDatabase::database(m_sequenceConnectionName, false));
        draw.prepare(QStringLiteral("UPDATE SEQUENCIAS SET VALOR = VALOR + INCREMENTO * :tamanho "
                                    "WHERE NOME = :nome RETURNING VALOR, INCREMENTO"));
        draw.bindValue(QStringLiteral(":tamanho"), tamanho);
        draw.bindValue(QStringLiteral(":nome"), key);
        if (!draw.exec())
            throwDatabaseError(draw);
        if (!draw.next()) {
            m_blocosSequencia.remove(key);
            throw DatabaseError(QStringLiteral("Sequência %1 não encontrada").arg(name));
        }
        bloco.incremento = draw.value(1).toLongLong();
        bloco.proximo = draw.value(0).toLongLong() - bloco.incremento * (tamanho - 1);
        bloco.restantes = tamanho;
    }
    const qint64 valor = bloco.proximo;
    bloco.proximo += bloco.incremento;
    --bloco.restantes;
    return valor;
}

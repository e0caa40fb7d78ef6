#include "hostdb.h"

#include "hostprocedures.h"
#include "sessionfile.h"
#include "sqlitefunctions.h"
#include "sqlscript.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <functional>
#include <sqlite3.h>

namespace hostdb {
namespace {

enum class Backend { PostgreSQL, SQLite };

[[noreturn]] void failWith(const QString& what, const QSqlError& error) {
    throw Failure((what + QStringLiteral(": ") + error.text()).toStdString());
}

void exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql))
        failWith(QStringLiteral("falha ao executar\n%1\n").arg(sql), query.lastError());
}

// SQLite names the index's schema on the index, PostgreSQL on the table.
QStringList indexStatements(const QString& script, bool sqlite) {
    static const QRegularExpression index(QStringLiteral(R"(^CREATE INDEX (\w+) ON (\w+)\.(\w+))"));
    QStringList result;
    for (QString statement : splitScript(readScript(script))) {
        if (sqlite)
            statement.replace(index, QStringLiteral("CREATE INDEX \\2.\\1 ON \\3"));
        result.append(statement);
    }
    return result;
}

// The PostgreSQL functions of a script, with the shared procedure statements put in their places.
QStringList postgresStatements(const QString& script) {
    const auto forPostgres = [](QString sql) {
        // The arguments arrive as NUMERIC: cast to the keys' type, so that the keys' indexes are used.
        return sql.replace(QStringLiteral(":ROMANEIO"), QStringLiteral("CAST(p_romaneio AS BIGINT)"))
            .replace(QStringLiteral(":RETORNO"), QStringLiteral("CAST(p_id_retorno_roteirizador AS BIGINT)"));
    };
    QStringList desfaz;
    for (const QString& statement : procedures::desfaz)
        desfaz.append(forPostgres(statement) + u';');
    QStringList result;
    for (QString statement : splitScript(readScript(script))) {
        statement.replace(QStringLiteral("{AJUSTA_SEQUENCIA}"),
                          forPostgres(procedures::ajustaSequenciaPedidos) + u';');
        statement.replace(QStringLiteral("{REGISTRA_MOTIVO_RECUSA}"),
                          forPostgres(procedures::registraMotivoRecusa));
        statement.replace(QStringLiteral("{MOTIVO_RECUSA}"), forPostgres(procedures::motivoRecusa));
        statement.replace(QStringLiteral("{ROMANEIOS_DO_RETORNO}"),
                          forPostgres(procedures::romaneiosDoRetorno));
        statement.replace(QStringLiteral("{DESFAZ}"), desfaz.join(u'\n'));
        result.append(statement);
    }
    return result;
}

// The SQLite views and triggers of a script. A view or trigger names the objects of its own file
// unqualified, so that the file still opens on its own (sqlite3 ZORVA.db) and not only when attached under
// its schema's name.
QStringList sqliteStatements(const QString& script) {
    static const QRegularExpression object(QStringLiteral(R"(^CREATE (VIEW|TRIGGER) (\w+)\.)"));
    QStringList result;
    for (QString statement : splitScript(readScript(script))) {
        const auto match = object.match(statement);
        if (match.hasMatch()) {
            const qsizetype bodyStart = match.capturedEnd();
            const QString schema = match.captured(2) + u'.';
            statement =
                statement.left(bodyStart) + statement.mid(bodyStart).remove(schema, Qt::CaseInsensitive);
        }
        result.append(statement);
    }
    return result;
}

// Version 2: the orders' manifest index holds only the orders on a manifest (most are not, and statistics
// taken over the unrouted ones made SQLite scan every order instead), an order's latest return row is
// found by one index, and the delivery sequence of a manifest is ranked once instead of once per order.
QStringList version2Statements(Backend backend) {
    QStringList result = indexStatements(QStringLiteral("v2_indexes.sql"), backend == Backend::SQLite);
    if (backend == Backend::PostgreSQL)
        result += postgresStatements(QStringLiteral("v2_postgres.sql"));
    return result;
}

// Version 3: the host's session rows belong to the database session that wrote them.
QStringList version3Statements(Backend backend) {
    const bool sqlite = backend == Backend::SQLite;
    QStringList result = splitScript(readScript(QStringLiteral("v3_tables.sql")));
    result += indexStatements(QStringLiteral("v3_indexes.sql"), sqlite);
    if (sqlite)
        return result + sqliteStatements(QStringLiteral("v3_sqlite.sql"));
    return result + postgresStatements(QStringLiteral("v3_postgres.sql"));
}

// Version 4: the batches of router files committed and not yet placed.
QStringList version4Statements(Backend backend) {
    return splitScript(readScript(QStringLiteral("v4_tables.sql"))) +
           indexStatements(QStringLiteral("v4_indexes.sql"), backend == Backend::SQLite);
}

// One schema version: the statements that bring the database from the previous version to this one.
QStringList versionStatements(int version, Backend backend) {
    if (version == 4)
        return version4Statements(backend);
    if (version == 3)
        return version3Statements(backend);
    if (version == 2)
        return version2Statements(backend);
    if (version != 1)
        return {};
    const bool sqlite = backend == Backend::SQLite;
    QStringList result;
    for (QString statement : splitScript(readScript(QStringLiteral("v1_tables.sql")))) {
        statement.replace(QStringLiteral("{BLOB}"),
                          sqlite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA"));
        statement.replace(QStringLiteral("{NOW}"), sqlite ? QStringLiteral("(datetime('now','localtime'))")
                                                          : QStringLiteral("LOCALTIMESTAMP(0)"));
        statement.replace(QStringLiteral("{IDENTITY}"),
                          sqlite ? QStringLiteral("INTEGER PRIMARY KEY")
                                 : QStringLiteral("BIGINT GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"));
        result.append(statement);
    }
    result += indexStatements(QStringLiteral("v1_indexes.sql"), sqlite);
    if (sqlite)
        return result + sqliteStatements(QStringLiteral("v1_sqlite.sql"));
    result += splitScript(readScript(QStringLiteral("v1_sequences.sql")));
    result += postgresStatements(QStringLiteral("v1_postgres.sql"));
    return result;
}

// SQLite keeps the sequences in a file of their own, on a connection of its own (see the library's
// dialect), so a draw is never undone by the rollback of the main connection.
void createSqliteSequences(const QString& folder) {
    QStringList names;
    static const QRegularExpression sequence(QStringLiteral(R"(^CREATE SEQUENCE (\S+)$)"));
    for (const QString& statement : splitScript(readScript(QStringLiteral("v1_sequences.sql")))) {
        const auto match = sequence.match(statement);
        if (!match.hasMatch())
            throw Failure("unexpected sequence statement: " + statement.toStdString());
        names.append(match.captured(1).toUpper());
    }
    const QString connectionName = QStringLiteral("hostdb.sequencias.") + QUuid::createUuid().toString();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        db.setDatabaseName(QDir(folder).filePath(QStringLiteral("sequencias.db")));
        if (!db.open())
            failWith(QStringLiteral("falha ao abrir o arquivo de sequências"), db.lastError());
        exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS SEQUENCIAS (NOME TEXT PRIMARY KEY, "
                                "VALOR INTEGER NOT NULL DEFAULT 0, INCREMENTO INTEGER NOT NULL DEFAULT 1)"));
        for (const QString& name : names) {
            QSqlQuery insert(db);
            insert.prepare(QStringLiteral("INSERT OR IGNORE INTO SEQUENCIAS (NOME) VALUES (?)"));
            insert.addBindValue(name);
            if (!insert.exec())
                failWith(QStringLiteral("falha ao criar a sequência %1").arg(name), insert.lastError());
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
}

// The session rows and scratch rows of SQLite sessions that have ended, with their files: each session's
// file tells (see sessionfile.h). Rows of a session that still holds its file stay, wherever it runs.
void purgeEndedSqliteSessions(QSqlDatabase& db, const QString& folder) {
    QSqlQuery keys(db);
    if (!keys.exec(QStringLiteral("SELECT SESSAO FROM ZORVA.ZORVA_SESSION_SESSAO UNION "
                                  "SELECT SESSAO FROM ZORVA.CLAUSULA_IN_SESSAO")))
        failWith(QStringLiteral("falha ao ler as sessões"), keys.lastError());
    QSet<qint64> sessions;
    while (keys.next())
        sessions.insert(keys.value(0).toLongLong());
    keys.finish();
    for (const qint64 key : sessionFileKeys(folder))
        sessions.insert(key);
    for (const qint64 key : std::as_const(sessions)) {
        purgeIfEnded(folder, key, [&] {
            for (const char* table : {"ZORVA.ZORVA_SESSION_SESSAO", "ZORVA.CLAUSULA_IN_SESSAO"}) {
                QSqlQuery purge(db);
                purge.prepare(QStringLiteral("DELETE FROM %1 WHERE SESSAO = ?").arg(QLatin1String(table)));
                purge.addBindValue(key);
                if (!purge.exec())
                    failWith(QStringLiteral("falha ao limpar as sessões encerradas"), purge.lastError());
            }
        });
    }
}

void migrate(QSqlDatabase& db, Backend backend, const std::function<void()>& beforeVersion1 = {}) {
    const int from = schemaVersion(db);
    if (from >= currentVersion())
        return;
    if (!db.transaction())
        failWith(QStringLiteral("falha ao iniciar a transação"), db.lastError());
    try {
        for (int version = from + 1; version <= currentVersion(); ++version) {
            if (version == 1 && beforeVersion1)
                beforeVersion1();
            for (const QString& statement : versionStatements(version, backend))
                exec(db, statement);
            exec(db, QStringLiteral("DELETE FROM ZORVA.VERSAO_ESQUEMA"));
            exec(db, QStringLiteral("INSERT INTO ZORVA.VERSAO_ESQUEMA (VERSAO) VALUES (%1)").arg(version));
        }
        if (!db.commit())
            failWith(QStringLiteral("falha ao gravar o esquema"), db.lastError());
    } catch (...) {
        db.rollback();
        throw;
    }
}

} // namespace

const QStringList& schemas() {
    static const QStringList names = {QStringLiteral("ZORVA"),     QStringLiteral("ZORVA_VEN"),
                                      QStringLiteral("ZORVA_FIS"), QStringLiteral("ZORVA_FIN"),
                                      QStringLiteral("ZORVA_FRO"), QStringLiteral("ZORVA_MAT"),
                                      QStringLiteral("ZORVA_NFE"), QStringLiteral("ZORVA_RH")};
    return names;
}

int currentVersion() {
    return 4;
}

QString schemaFingerprint() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    for (int version = 1; version <= currentVersion(); ++version) {
        for (const QString& statement :
             versionStatements(version, Backend::PostgreSQL) + versionStatements(version, Backend::SQLite))
            hash.addData(statement.toUtf8());
    }
    return QString::fromLatin1(hash.result().toHex().left(10));
}

int schemaVersion(QSqlDatabase& db) {
    QSqlQuery query(db);
    const bool sqlite = db.driverName() == QLatin1String("QSQLITE");
    const QString exists =
        sqlite ? QStringLiteral("SELECT 1 FROM ZORVA.sqlite_master WHERE name = 'VERSAO_ESQUEMA'")
               : QStringLiteral("SELECT 1 WHERE to_regclass('zorva.versao_esquema') IS NOT NULL");
    if (!query.exec(exists))
        failWith(QStringLiteral("falha ao ler a versão do esquema"), query.lastError());
    if (!query.next())
        return 0;
    if (!query.exec(QStringLiteral("SELECT MAX(VERSAO) FROM ZORVA.VERSAO_ESQUEMA")))
        failWith(QStringLiteral("falha ao ler a versão do esquema"), query.lastError());
    return query.next() ? query.value(0).toInt() : 0;
}

void openSqliteFolder(QSqlDatabase& db, const QString& folder, const SqliteOptions& options) {
    const QDir dir(folder);
    const bool exists = QFileInfo::exists(dir.filePath(QStringLiteral("ZORVA.db")));
    if (!exists && !options.create)
        throw Failure(("não há banco de dados em " + folder).toStdString());
    if (!exists && !dir.mkpath(QStringLiteral(".")))
        throw Failure(("não foi possível criar a pasta " + folder).toStdString());

    db.setDatabaseName(dir.filePath(QStringLiteral("zorva_main.db")));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
    if (!db.open())
        failWith(QStringLiteral("falha ao abrir %1").arg(folder), db.lastError());
    try {
        exec(db, QStringLiteral("PRAGMA journal_mode=DELETE"));
        for (const QString& schema : schemas()) {
            QSqlQuery attach(db);
            attach.prepare(QStringLiteral("ATTACH DATABASE ? AS %1").arg(schema));
            attach.addBindValue(dir.filePath(schema + QStringLiteral(".db")));
            if (!attach.exec())
                failWith(QStringLiteral("falha ao anexar %1").arg(schema), attach.lastError());
            exec(db, QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(schema));
        }
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
            throw Failure("the SQLite driver gave no connection handle");
        registerSqliteFunctions(*static_cast<sqlite3* const*>(handle.constData()),
                                SessionFile::claimFresh(folder), options.user, options.userId);
        migrate(db, Backend::SQLite, [&] { createSqliteSequences(folder); });
        purgeEndedSqliteSessions(db, folder);
    } catch (...) {
        closeDatabase(db);
        throw;
    }
}

void closeDatabase(QSqlDatabase& db) {
    if (db.isOpen() && db.driverName() == QLatin1String("QSQLITE")) {
        // The session ends: its own rows go with it, and its file when the connection closes (a session
        // that dies leaves both to the next open).
        // Best effort: a database that never got its tables has nothing to delete.
        QSqlQuery purge(db);
        purge.exec(QStringLiteral("DELETE FROM ZORVA.ZORVA_SESSION_SESSAO WHERE SESSAO = ZORVA_SESSAO_ID()"));
        purge.exec(QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN_SESSAO WHERE SESSAO = ZORVA_SESSAO_ID()"));
        const QVariant handle = db.driver()->handle();
        if (qstrcmp(handle.typeName(), "sqlite3*") == 0)
            releaseSqliteStatements(*static_cast<sqlite3* const*>(handle.constData()));
    }
    db.close();
}

void migratePostgres(QSqlDatabase& db) {
    for (const QString& schema : schemas())
        exec(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(schema));
    migrate(db, Backend::PostgreSQL);
}

} // namespace hostdb

namespace hostdb {

void applyConnectionString(QSqlDatabase& db, const QString& connection) {
    QStringList options;
    for (const QString& pair : connection.split(u' ', Qt::SkipEmptyParts)) {
        const qsizetype equals = pair.indexOf(u'=');
        if (equals <= 0)
            throw Failure(("conexão inválida: " + pair).toStdString());
        const QString key = pair.left(equals);
        const QString value = pair.mid(equals + 1);
        if (key == u"host")
            db.setHostName(value);
        else if (key == u"port")
            db.setPort(value.toInt());
        else if (key == u"dbname")
            db.setDatabaseName(value);
        else if (key == u"user")
            db.setUserName(value);
        else if (key == u"password")
            db.setPassword(value);
        else
            options.append(pair);
    }
    db.setConnectOptions(options.join(u';'));
}

} // namespace hostdb

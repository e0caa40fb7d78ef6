#pragma once

#include "sqldialect.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <functional>
#include <optional>

// The library's one database connection, named "Data_Base". In normal use it adopts the host's open
// QSqlDatabase (sharing its session) and releases it without ever closing it; without a host it opens
// a connection of its own from the deployment settings.
class TDatabase final {
public:
    TDatabase();
    ~TDatabase();
    TDatabase(const TDatabase&) = delete;
    TDatabase& operator=(const TDatabase&) = delete;

    QString databaseName() const { return QStringLiteral("Data_Base"); }

    // Shares the host's open connection. Throws when the handle is missing or not open.
    void adopt(const QSqlDatabase& host);
    // Forgets the adopted connection (the host's stays open) and closes one the library opened itself.
    void release();
    bool isAdopted() const { return m_adopted; }
    bool isConnected() const;

    // Closes the datasets open on this connection, then the connection itself (an adopted one is released).
    void close();

    // The open connection; opens one of the library's own when none is held.
    QSqlDatabase& connection();
    const SqlDialect& dialect();

    // The connection parameters ("NAME=value" lines); replaced only while no handle is held.
    const QStringList& params() const { return m_params; }
    void setParams(const QStringList& params);
    QString param(const QString& name) const;

    // Starts a transaction unless one is already open on the connection (the host's, or an outer piece of
    // work): the work then runs inside that one, which its opener ends. True when it started one. Work that
    // must end its transaction on every path holds a Transacao instead.
    bool startTransaction();
    bool inTransaction();
    void commit();
    // Never throws: it runs on failure paths, where the first error is the one to report.
    void rollback();

    // Draws the next value of a sequence; draws are never undone by a rollback. On SQLite a connection
    // reserves a block of values (ZORVA_SEQUENCE_CACHE, default 20) in one commit and hands them out in
    // order; two connections never get the same value, and values may be skipped, as with any sequence.
    qint64 nextSequenceValue(const QString& name);

    // Statements run through SqlQuery on this database so far: the benches count round trips with it.
    qint64 statementsRun() const { return m_statementsRun; }
    void countStatement() { ++m_statementsRun; }

    // Datasets (screen queries) register a closer so that closing the connection closes them first.
    int registerDataset(std::function<void()> closer);
    void unregisterDataset(int id);

    // Runs when the library opens the connection by itself: enables the role, the session's format
    // settings and the session's company.
    std::function<void(TDatabase&)> afterConnect;

private:
    void openOwnConnection();
    QString sqliteSequenceFile();

    QSqlDatabase m_db;
    std::optional<SqlDialect> m_dialect;
    bool m_adopted = false;
    qint64 m_statementsRun = 0;
    bool m_ownConnection = false;
    QString m_sequenceConnectionName;
    // PostgreSQL: the draw, prepared once for the connection held (a statement prepared per draw costs
    // two more round trips); a new connection always comes through release().
    std::optional<QSqlQuery> m_sorteio;
    // SQLite: the values reserved by this connection and not yet handed out, by sequence.
    struct BlocoSequencia {
        qint64 proximo = 0;
        qint64 incremento = 1;
        int restantes = 0;
    };
    QHash<QString, BlocoSequencia> m_blocosSequencia;
    QStringList m_params;
    QList<std::pair<int, std::function<void()>>> m_datasets;
    int m_nextDatasetId = 1;
};

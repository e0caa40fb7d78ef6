#pragma once

#include "qtprinters.h"
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

enum class TestBackend { SQLite, PostgreSQL };

std::string backendName(const testing::TestParamInfo<TestBackend>& info);

// A fresh host database for one test: a SQLite folder in a temporary directory, or a PostgreSQL
// database cloned from a template in the cluster named by ZORVA_TEST_PG ("host=... port=... user=...").
class HostDatabase final {
public:
    explicit HostDatabase(TestBackend backend);
    ~HostDatabase();
    HostDatabase(const HostDatabase&) = delete;
    HostDatabase& operator=(const HostDatabase&) = delete;

    // False (with the reason) when the backend cannot be had here; the test is then skipped.
    bool available() const { return m_available; }
    const QString& unavailableReason() const { return m_reason; }

    TestBackend backend() const { return m_backend; }
    QSqlDatabase& db() { return m_db; }
    // A second, independent connection (another database session) to the same database.
    QSqlDatabase openSecondSession();
    // A session of the calling thread under the name given, for a test that plays another user from a
    // thread of its own; that thread closes and removes it.
    QSqlDatabase openConnection(const QString& name);
    // How a process of its own reaches this database: "--sqlite FOLDER" or "--pg CONNECTION".
    QStringList processArguments() const;
    // Runs a statement and fails the test when it fails; returns the first column of the first row.
    QVariant exec(const QString& sql);
    QVariant exec(QSqlDatabase& db, const QString& sql);
    // The rows of a query as "value|value|..." lines, null as empty; fails the test when the query fails.
    QStringList rows(const QString& sql);
    // Makes a write (INSERT or UPDATE) of a table of a schema fail with "travado" for the rows that meet
    // the condition (on NEW); `nome` names the trigger, unique in the schema.
    void failWrite(const QString& nome, const QString& operacao, const QString& schema, const QString& tabela,
                   const QString& condicao);

private:
    TestBackend m_backend;
    bool m_available = false;
    QString m_reason;
    QString m_connectionName;
    QStringList m_extraConnections;
    std::unique_ptr<QTemporaryDir> m_folder;
    QString m_pgDatabase;
    QSqlDatabase m_db;
};

// The base of database tests: one fresh database per test, on the backend of the test's parameter.
class DatabaseTest : public testing::TestWithParam<TestBackend> {
protected:
    void SetUp() override;
    void TearDown() override;
    HostDatabase& host() { return *m_host; }
    QSqlDatabase& db() { return m_host->db(); }

private:
    std::unique_ptr<HostDatabase> m_host;
};

#define INSTANTIATE_FOR_BOTH_BACKENDS(Suite)                                                                 \
    INSTANTIATE_TEST_SUITE_P(Backends, Suite, testing::Values(TestBackend::SQLite, TestBackend::PostgreSQL), \
                             backendName)

/*
 * Gives each test a database of its own and takes it away afterwards: a temporary folder on
 * SQLite, a clone of an already migrated template on PostgreSQL. DatabaseTest::SetUp builds the
 * HostDatabase, and skips or fails the test when the backend cannot be had; TearDown destroys it.
 * Creating and dropping clones goes through a short-lived connection to the postgres database.
 * Setup errors are thrown, while the statement helpers report a failed statement as a test failure
 * and let the test go on.
 */
#include "hostdatabase.h"

#include "hostdb.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QTime>
#include <QUuid>

namespace {

const char* pgVariable = "ZORVA_TEST_PG";

// Id128 gives hex digits without braces or dashes, so the result can stand unquoted in an SQL
// statement as well as name a connection.
QString uniqueName(const QString& prefix) {
    return prefix + QUuid::createUuid().toString(QUuid::Id128).left(16);
}

QSqlDatabase openPostgres(const QString& connectionName, const QString& database) {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connectionName);
    hostdb::applyConnectionString(db, qEnvironmentVariable(pgVariable));
    // Set after the connection string, so the database asked for replaces a name that came with
    // it.
    db.setDatabaseName(database);
    if (!db.open())
        throw hostdb::Failure(db.lastError().text().toStdString());
    return db;
}

void adminExec(QSqlDatabase& admin, const QString& sql) {
    QSqlQuery query(admin);
    if (!query.exec(sql))
        throw hostdb::Failure((sql + QStringLiteral(": ") + query.lastError().text()).toStdString());
}

// The template every PostgreSQL test database is cloned from, made once per cluster and schema.
QString templateName() {
    return QStringLiteral("zorva_template_") + hostdb::schemaFingerprint();
}

// Test processes may arrive here together. The first to get the lock builds the template; the
// others wait, then find it. PostgreSQL keeps advisory locks per database, so this works because
// withAdmin connects everyone to postgres.
void ensureTemplate(QSqlDatabase& admin) {
    adminExec(admin, QStringLiteral("SELECT pg_advisory_lock(424242)"));
    try {
        QSqlQuery exists(admin);
        exists.exec(QStringLiteral("SELECT 1 FROM pg_database WHERE datname = '%1'").arg(templateName()));
        if (!exists.next()) {
            adminExec(admin, QStringLiteral("CREATE DATABASE %1").arg(templateName()));
            const QString name = uniqueName(QStringLiteral("template."));
            {
                // The inner block ends the life of db before removeDatabase, which Qt wants called
                // with no handle left. The session must be closed too: PostgreSQL refuses to clone
                // a database that others are connected to.
                QSqlDatabase db = openPostgres(name, templateName());
                hostdb::migratePostgres(db);
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
            adminExec(admin,
                      QStringLiteral("UPDATE pg_database SET datistemplate = true WHERE datname = '%1'")
                          .arg(templateName()));
        }
    } catch (...) {
        // The lock belongs to the session, not to a transaction, so an error does not release it.
        adminExec(admin, QStringLiteral("SELECT pg_advisory_unlock(424242)"));
        throw;
    }
    adminExec(admin, QStringLiteral("SELECT pg_advisory_unlock(424242)"));
}

// Work runs from the postgres database because a session can neither drop the database it is in
// nor clone one while others use it.
template <typename F> void withAdmin(F&& work) {
    const QString name = uniqueName(QStringLiteral("admin."));
    {
        QSqlDatabase admin = openPostgres(name, QStringLiteral("postgres"));
        work(admin);
        admin.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// Becomes part of the test's name, where googletest takes only letters, digits and underscores.
std::string backendName(const testing::TestParamInfo<TestBackend>& info) {
    return info.param == TestBackend::SQLite ? "SQLite" : "PostgreSQL";
}

HostDatabase::HostDatabase(TestBackend backend) : m_backend(backend) {
    m_connectionName = uniqueName(QStringLiteral("test."));
    if (backend == TestBackend::SQLite) {
        m_folder = std::make_unique<QTemporaryDir>();
        m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        hostdb::openSqliteFolder(m_db, m_folder->path(), {.create = true});
        m_available = true;
        return;
    }
    // Leaves m_pgDatabase empty, which tells the destructor that there is no clone to drop.
    if (qEnvironmentVariableIsEmpty(pgVariable)) {
        m_reason = QStringLiteral("ZORVA_TEST_PG is not set: no PostgreSQL cluster for this run");
        return;
    }
    // PostgreSQL folds an unquoted name to lower case in CREATE DATABASE but takes the name in a
    // connection as written, so the two must already agree.
    m_pgDatabase = uniqueName(QStringLiteral("t_")).toLower();
    withAdmin([&](QSqlDatabase& admin) {
        ensureTemplate(admin);
        adminExec(admin, QStringLiteral("CREATE DATABASE %1 TEMPLATE %2").arg(m_pgDatabase, templateName()));
    });
    m_db = openPostgres(m_connectionName, m_pgDatabase);
    m_available = true;
}

HostDatabase::~HostDatabase() {
    for (const QString& name : m_extraConnections) {
        // False: fetch the connection without opening it again.
        QSqlDatabase extra = QSqlDatabase::database(name, false);
        hostdb::closeDatabase(extra);
        QSqlDatabase::removeDatabase(name);
    }
    hostdb::closeDatabase(m_db);
    // Lets go of the member's handle before the connection is removed by name.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
    if (!m_pgDatabase.isEmpty()) {
        try {
            withAdmin([&](QSqlDatabase& admin) {
                // FORCE ends sessions still connected, such as one left by a test's own thread or
                // process, which would otherwise block the drop.
                adminExec(admin, QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_pgDatabase));
            });
        } catch (const std::exception& error) {
            // An exception leaving a destructor would end the whole run, so a failed drop is only
            // reported.
            ADD_FAILURE() << error.what();
        }
    }
}

QSqlDatabase HostDatabase::openConnection(const QString& name) {
    if (m_backend == TestBackend::SQLite) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        hostdb::openSqliteFolder(db, m_folder->path());
        return db;
    }
    return openPostgres(name, m_pgDatabase);
}

QStringList HostDatabase::processArguments() const {
    if (m_backend == TestBackend::SQLite)
        return {QStringLiteral("--sqlite"), m_folder->path()};
    return {QStringLiteral("--pg"),
            QStringLiteral("%1 dbname=%2").arg(qEnvironmentVariable(pgVariable), m_pgDatabase)};
}

QSqlDatabase HostDatabase::openSecondSession() {
    const QString name = uniqueName(QStringLiteral("test.extra."));
    // Recorded for the destructor; a connection from openConnection alone is left to its caller.
    m_extraConnections.append(name);
    return openConnection(name);
}

QVariant HostDatabase::exec(const QString& sql) {
    return exec(m_db, sql);
}

// A statement without rows, a null value and a failure all give a null QVariant, which toInt()
// reads as 0.
QVariant HostDatabase::exec(QSqlDatabase& db, const QString& sql) {
    QSqlQuery query(db);
    if (!query.exec(sql)) {
        ADD_FAILURE() << sql.toStdString() << ": " << query.lastError().text().toStdString();
        return {};
    }
    return query.next() ? query.value(0) : QVariant();
}

QStringList HostDatabase::rows(const QString& sql) {
    QSqlQuery query(m_db);
    EXPECT_TRUE(query.exec(sql)) << sql.toStdString();
    QStringList rows;
    while (query.next()) {
        QStringList values;
        for (int column = 0; column < query.record().count(); ++column)
            values << (query.isNull(column) ? QString() : query.value(column).toString());
        rows << values.join(u'|');
    }
    return rows;
}

void HostDatabase::failWrite(const QString& nome, const QString& operacao, const QString& schema,
                             const QString& tabela, const QString& condicao) {
    // SQLite puts the schema on the trigger's name and wants the table bare; the condition fits in
    // WHEN.
    if (m_backend == TestBackend::SQLite) {
        exec(QStringLiteral("CREATE TRIGGER %1.%2 BEFORE %3 ON %4 WHEN %5 BEGIN "
                            "SELECT RAISE(ABORT, 'travado'); END")
                 .arg(schema, nome, operacao, tabela, condicao));
        return;
    }
    // PostgreSQL needs a function for the trigger to call. RETURN NEW lets the other rows through;
    // returning null would silently drop them.
    exec(QStringLiteral("CREATE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $$ BEGIN "
                        "IF %3 THEN RAISE EXCEPTION 'travado'; END IF; RETURN NEW; END $$")
             .arg(schema, nome, condicao));
    exec(QStringLiteral("CREATE TRIGGER %2 BEFORE %3 ON %1.%4 FOR EACH ROW EXECUTE FUNCTION %1.%2()")
             .arg(schema, nome, operacao, tabela));
}

void DatabaseTest::SetUp() {
    // Files are named, and windows of orders placed, by the server's day, which a test reads as the
    // product does: a test never starts in the last two minutes of a day, so no day ends inside it.
    const QTime agora = QTime::currentTime();
    // At 23:58:00.000 the wait is 119999 + 1000 ms, which ends just under a second into the new
    // day.
    if (agora >= QTime(23, 58))
        QThread::msleep(agora.msecsTo(QTime(23, 59, 59, 999)) + 1000);
    m_host = std::make_unique<HostDatabase>(GetParam());
    if (!m_host->available()) {
        // With ZORVA_TEST_REQUIRE_PG set, a missing cluster fails the run instead of passing
        // unnoticed as skipped tests.
        const bool required = !qEnvironmentVariableIsEmpty("ZORVA_TEST_REQUIRE_PG");
        if (required)
            FAIL() << m_host->unavailableReason().toStdString();
        GTEST_SKIP() << m_host->unavailableReason().toStdString();
    }
}

void DatabaseTest::TearDown() {
    m_host.reset();
}

#include "demodatawriter.h"

#include "hostdb.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QUuid>

namespace hostdb::demo {
namespace {

// Rows per PostgreSQL statement: large enough that round trips stop mattering, far below the server's
// limit of 65535 parameters for the widest table.
constexpr int postgresBatchRows = 400;

[[noreturn]] void failWith(const QString& what, const QSqlError& error) {
    throw Failure((what + QStringLiteral(": ") + error.text()).toStdString());
}

int batchRows(const QSqlDatabase& db) {
    if (db.driverName() == QLatin1String("QPSQL"))
        return postgresBatchRows;
    if (db.driverName() == QLatin1String("QSQLITE"))
        return 1;
    throw Failure(("driver sem suporte: " + db.driverName()).toStdString());
}

// SQLite keeps the sequences in a file of their own beside the attached schema files.
QString sqliteSequenceFile(QSqlDatabase& db) {
    QSqlQuery list(db);
    if (!list.exec(QStringLiteral("PRAGMA database_list")))
        failWith(QStringLiteral("falha ao listar os arquivos do banco"), list.lastError());
    while (list.next()) {
        if (list.value(1).toString() == QLatin1String("ZORVA"))
            return QFileInfo(list.value(2).toString())
                .absoluteDir()
                .filePath(QStringLiteral("sequencias.db"));
    }
    throw Failure("o banco ZORVA não está anexado à conexão");
}

} // namespace

TableWriter::TableWriter(QSqlDatabase& db, const QString& table, const QStringList& columns)
    : m_db(db), m_table(table), m_columns(columns), m_batchRows(batchRows(db)), m_batch(db) {
    if (!m_batch.prepare(insertStatement(m_batchRows)))
        failWith(QStringLiteral("falha ao preparar a gravação de %1").arg(m_table), m_batch.lastError());
    m_pending.reserve(m_batchRows * m_columns.size());
}

QString TableWriter::insertStatement(int rows) const {
    QStringList marks(m_columns.size(), QStringLiteral("?"));
    const QString row = u'(' + marks.join(QStringLiteral(", ")) + u')';
    return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
        .arg(m_table, m_columns.join(QStringLiteral(", ")),
             QStringList(rows, row).join(QStringLiteral(", ")));
}

void TableWriter::add(std::initializer_list<QVariant> values) {
    if (qsizetype(values.size()) != m_columns.size())
        throw Failure(QStringLiteral("%1: %2 valores para %3 colunas")
                          .arg(m_table)
                          .arg(values.size())
                          .arg(m_columns.size())
                          .toStdString());
    m_pending.append(values);
    if (m_pending.size() == m_batchRows * m_columns.size())
        write(m_batch);
}

void TableWriter::finish() {
    if (m_pending.isEmpty())
        return;
    QSqlQuery tail(m_db);
    if (!tail.prepare(insertStatement(int(m_pending.size() / m_columns.size()))))
        failWith(QStringLiteral("falha ao preparar a gravação de %1").arg(m_table), tail.lastError());
    write(tail);
}

void TableWriter::write(QSqlQuery& statement) {
    for (const QVariant& value : std::as_const(m_pending))
        statement.addBindValue(value);
    if (!statement.exec())
        failWith(QStringLiteral("falha ao gravar %1").arg(m_table), statement.lastError());
    m_pending.clear();
}

QVariant dateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QVariant text(const char* value) {
    return value ? QVariant(QString::fromUtf8(value)) : QVariant();
}

QVariant decimal(qint64 value, int places) {
    double divisor = 1;
    for (int i = 0; i < places; ++i)
        divisor *= 10;
    return double(value) / divisor;
}

void advanceSequence(QSqlDatabase& db, const QString& sequence, qint64 value) {
    if (db.driverName() == QLatin1String("QPSQL")) {
        QSqlQuery set(db);
        set.prepare(QStringLiteral("SELECT setval(CAST(? AS REGCLASS), GREATEST(CAST(? AS BIGINT), "
                                   "COALESCE(pg_sequence_last_value(CAST(? AS REGCLASS)), 0)))"));
        set.addBindValue(sequence);
        set.addBindValue(value);
        set.addBindValue(sequence);
        if (!set.exec())
            failWith(QStringLiteral("falha ao avançar a sequência %1").arg(sequence), set.lastError());
        return;
    }
    const QString file = sqliteSequenceFile(db);
    const QString connectionName = QStringLiteral("hostdb.demo.sequencias.") + QUuid::createUuid().toString();
    QString error;
    {
        QSqlDatabase sequences = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connectionName);
        sequences.setDatabaseName(file);
        sequences.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=10000"));
        if (!sequences.open()) {
            error = sequences.lastError().text();
        } else {
            QSqlQuery set(sequences);
            set.prepare(QStringLiteral("UPDATE SEQUENCIAS SET VALOR = MAX(VALOR, ?) WHERE NOME = ?"));
            set.addBindValue(value);
            set.addBindValue(sequence.toUpper());
            if (!set.exec())
                error = set.lastError().text();
            else if (set.numRowsAffected() != 1)
                error = QStringLiteral("sequência não encontrada");
        }
        sequences.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    if (!error.isEmpty())
        throw Failure(
            QStringLiteral("falha ao avançar a sequência %1: %2").arg(sequence, error).toStdString());
}

} // namespace hostdb::demo

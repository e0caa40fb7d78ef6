/*
 * Checks the host schema, its routines and its migration, mostly with the same tests on SQLite and
 * PostgreSQL. Tests write rows through host().exec and run routines with the text that call() has
 * SqlDialect phrase for the driver in use. Session tests open a second connection to the same
 * database and compare what each side sees. The Desfazer fixture adds a small routing to the fresh
 * database, and its snapshot shows whether a refused undo left the data as it was.
 */
#include "hostdatabase.h"
#include "hostdb.h"
#include "sqldialect.h"

#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>

namespace {

// Only builds the statement; the caller must run it on the same connection, since the text depends
// on that connection's driver.
QString call(const QSqlDatabase& db, const QString& hostObject, const QString& arguments = {}) {
    return SqlDialect::forDriver(db.driverName()).callProcedure(hostObject, arguments);
}

// Every row of a table as text, in key order, to compare a table before and after.
QStringList rows(QSqlDatabase& db, const QString& table, const QString& orderBy) {
    QSqlQuery query(db);
    // Both arguments go into the SQL as they are, so the table may be a subquery in parentheses
    // and the order a column position such as 1.
    EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY %2").arg(table, orderBy)))
        << query.lastError().text().toStdString();
    QStringList result;
    while (query.next()) {
        QStringList values;
        // Null is spelled out, unlike in HostDatabase::rows, so that a column going from null to
        // an empty string counts as a change.
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i).isNull() ? QStringLiteral("<null>") : query.value(i).toString());
        result.append(values.join(u'|'));
    }
    return result;
}

} // namespace

// Adds nothing to the base; it gives these tests a suite name of their own to instantiate, and
// Desfazer a parent.
class HostDb : public DatabaseTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(HostDb);

TEST_P(HostDb, CreatedAtTheCurrentVersion) {
    // On PostgreSQL this also covers the template, since the clone carries whatever version the
    // migration left there.
    EXPECT_EQ(hostdb::schemaVersion(db()), hostdb::currentVersion());
}

TEST_P(HostDb, ScratchRowsArePerSessionAndSurviveACommit) {
    QSqlDatabase other = host().openSecondSession();
    host().exec(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)"));
    // The explicit transaction is the point: scratch rows that were emptied on commit, as
    // temporary tables can be, would be gone by the sums below.
    ASSERT_TRUE(other.transaction());
    host().exec(other, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 20)"));
    host().exec(other, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 21)"));
    ASSERT_TRUE(other.commit());

    // Both sessions use key 1, so only the session keeps them apart: 10 here and 20 + 21 = 41
    // there. Shared rows would give 51 on both sides.
    EXPECT_EQ(
        host().exec(QStringLiteral("SELECT SUM(NUMERO) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(), 10);
    EXPECT_EQ(host()
                  .exec(other, QStringLiteral("SELECT SUM(NUMERO) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1"))
                  .toInt(),
              41);

    // Clearing a key touches only the session's own rows.
    host().exec(other, QStringLiteral("DELETE FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(),
              1);
    // No key in the condition: the other session must see none of the first one's remaining rows
    // either.
    EXPECT_EQ(host().exec(other, QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN")).toInt(), 0);
}

TEST_P(HostDb, SessionRowsBelongToTheSessionThatWroteThem) {
    QSqlDatabase other = host().openSecondSession();
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A', 'um', 1)"));
    // '*BDE*A' is repeated on purpose: the same name in two sessions must neither clash nor
    // overwrite.
    host().exec(other, QStringLiteral("INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES "
                                      "('*BDE*A', 'outro', 1), ('*BDE*B', 'outro', 2)"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT C_VALUE FROM ZORVA.ZORVA_SESSION")).toString(),
              QStringLiteral("um"));
    // The condition fits all three rows in the database, yet only the one of this session may go.
    host().exec(QStringLiteral("DELETE FROM ZORVA.ZORVA_SESSION WHERE SUBSTR(NAME, 1, 5) = '*BDE*'"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION")).toInt(), 0);
    EXPECT_EQ(host().exec(other, QStringLiteral("SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION")).toInt(), 2);
}

// Session and scratch rows do not outlive their session for long: on PostgreSQL the rows of a session whose
// backend is gone go when another session writes its rows; on SQLite those of a session that has ended go
// when the folder is opened, and a session's own go when it closes.
TEST_P(HostDb, RowsOfEndedSessionsArePurged) {
    // Counts in the tables behind the views, where the rows of all sessions show; the views would
    // give only those of the asking session.
    const auto linhas = [&](QSqlDatabase& banco) {
        return host()
            .exec(banco, QStringLiteral("SELECT (SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION_SESSAO) + "
                                        "(SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN_SESSAO)"))
            .toInt();
    };
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A', 'fica', 1)"));
    host().exec(QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 10)"));
    if (GetParam() == TestBackend::PostgreSQL) {
        QSqlDatabase other = host().openSecondSession();
        host().exec(
            other,
            QStringLiteral(
                "INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A', 'vai', 1)"));
        host().exec(other, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 20)"));
        const int pid = host().exec(other, QStringLiteral("SELECT pg_backend_pid()")).toInt();
        // Two rows from each of the two sessions.
        EXPECT_EQ(linhas(db()), 4);
        // Ends the session from the server's side, so it gets no chance to clear its own rows as
        // an orderly close might.
        host().exec(QStringLiteral("SELECT pg_terminate_backend(%1)").arg(pid));
        // The backend ends a moment after the signal.
        for (int vez = 0;
             vez < 100 &&
             host().exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = %1").arg(pid))
                     .toInt() > 0;
             ++vez)
            QThread::msleep(20);
        // This write sets off the purge: of the 4 rows the ended session's 2 go and the new one
        // comes in, which leaves 3.
        host().exec(QStringLiteral(
            "INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*B', 'fica', 2)"));
        EXPECT_EQ(linhas(db()), 3);
        // The total alone would not tell whose rows went, so the ended session's value is looked
        // for by name.
        EXPECT_EQ(
            host()
                .exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION_SESSAO WHERE C_VALUE = 'vai'"))
                .toInt(),
            0);
        return;
    }
    // A session of a process that has ended, with no file held: its rows are there until the folder is
    // opened again.
    QProcess fim;
    fim.start(QStringLiteral("true"));
    ASSERT_TRUE(fim.waitForFinished());
    const qint64 chave = (qint64(fim.processId()) << 32) | 5;
    // Written straight to the table behind the view, because a row written through the view would
    // belong to this session.
    host().exec(QStringLiteral("INSERT INTO ZORVA.ZORVA_SESSION_SESSAO (SESSAO, NAME) VALUES (%1, '*BDE*X')")
                    .arg(chave));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN_SESSAO (SESSAO, CHAVE, NUMERO) VALUES (%1, 1, 30)")
            .arg(chave));
    QSqlDatabase other = host().openSecondSession();
    // Four rows existed before the folder was opened again: two of the live first session, which
    // must stay, and the two planted ones, which opening removed.
    EXPECT_EQ(linhas(other), 2);
    host().exec(other, QStringLiteral("INSERT INTO ZORVA.CLAUSULA_IN (CHAVE, NUMERO) VALUES (1, 40)"));
    // Two rows of the first session and one of the second.
    EXPECT_EQ(linhas(db()), 3);
    // Closing through hostdb is what clears the session's own row; the first session's two are
    // left.
    hostdb::closeDatabase(other);
    EXPECT_EQ(linhas(db()), 2);
}

TEST_P(HostDb, CurrentCompanyBelongsToTheSession) {
    QSqlDatabase other = host().openSecondSession();
    // Both sessions set their company before either reads it, so a value shared between them would
    // come back as 5 twice.
    host().exec(call(db(), QStringLiteral("ZORVA.PKG_ZORVA.SET_EMPRESA"), QStringLiteral("2")));
    host().exec(other, call(other, QStringLiteral("ZORVA.PKG_ZORVA.SET_EMPRESA"), QStringLiteral("5")));
    EXPECT_EQ(host().exec(call(db(), QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa"))).toInt(), 2);
    EXPECT_EQ(host().exec(other, call(other, QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa"))).toInt(), 5);
}

TEST_P(HostDb, HostFunctions) {
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_VEN.ENTIDADE (ID_ENTIDADE, TELEFONE) VALUES (9, '(11) 3333-4444')"));
    // Both patterns fit the error text used below, the first one only if case is ignored. The
    // message of the second must not come back.
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA.MENSAGEM_ERRO (ID_MENSAGEM_ERRO, PADRAO, MENSAGEM) VALUES "
        "(1, 'unique', 'Registro já existe.'), (2, 'UNIQUE constraint', 'nunca: o primeiro vence')"));
    // Runs a host routine and gives its single result, null included, so the cases below can tell
    // null from an empty text.
    const auto value = [&](const QString& hostObject, const QString& arguments) {
        return host().exec(call(db(), hostObject, arguments));
    };
    // Keeps the digits and drops dots, dash, space and letter.
    EXPECT_EQ(value(QStringLiteral("ZORVA.SO_NUMERO"), QStringLiteral("'78.050-000 a'")).toString(),
              QStringLiteral("78050000"));
    // With no digit left the result is null, not an empty string, the same as for a null argument.
    EXPECT_TRUE(value(QStringLiteral("ZORVA.SO_NUMERO"), QStringLiteral("'sem dígitos'")).isNull());
    EXPECT_TRUE(value(QStringLiteral("ZORVA.SO_NUMERO"), QStringLiteral("NULL")).isNull());
    EXPECT_EQ(value(QStringLiteral("ZORVA_VEN.PKG_ENTIDADE.TELEFONE_ENTIDADE"), QStringLiteral("9, NULL"))
                  .toString(),
              QStringLiteral("(11) 3333-4444"));
    EXPECT_EQ(value(QStringLiteral("ZORVA.PKG_ERRO.MENSAGEM_ERRO"),
                    QStringLiteral("'ERRO: UNIQUE constraint failed'"))
                  .toString(),
              QStringLiteral("Registro já existe."));
    // A text that fits no pattern comes back unchanged, so an unknown error is still shown to the
    // user.
    EXPECT_EQ(
        value(QStringLiteral("ZORVA.PKG_ERRO.MENSAGEM_ERRO"), QStringLiteral("'falha qualquer'")).toString(),
        QStringLiteral("falha qualquer"));
}

TEST_P(HostDb, CompanyPermissionComesFromTheUsersRows) {
    // SQLite has no database users, so the permission is looked up under a fixed name there. On
    // PostgreSQL it goes by the connected user, in upper case.
    const QString user = GetParam() == TestBackend::SQLite
                             ? QStringLiteral("ZORVA")
                             : host().exec(QStringLiteral("SELECT UPPER(CURRENT_USER)")).toString();
    host().exec(QStringLiteral(
                    "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('%1', 3)")
                    .arg(user));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES ('OUTRO', 4)"));
    // Uses the function inside a condition, so it needs hostFunction's name rather than a whole
    // call. When the condition is false no row comes back, and the null result reads as 0, hence
    // not allowed.
    const auto allowed = [&](int company) {
        return host()
                   .exec(QStringLiteral("SELECT 1 WHERE %1(%2) = 1")
                             .arg(SqlDialect::forDriver(db().driverName())
                                      .hostFunction(QStringLiteral("ZORVA.PERMISSAO_EMPRESA")))
                             .arg(company))
                   .toInt() == 1;
    };
    // Company 3 is granted to this user, 4 only to another user, and 5 to nobody.
    EXPECT_TRUE(allowed(3));
    EXPECT_FALSE(allowed(4));
    EXPECT_FALSE(allowed(5));
}

TEST_P(HostDb, AccountingInconsistenciesOfTheSessionsCompanyAreRecordedAndAllReset) {
    // The company must be set first: the recording below takes its company from the session, not
    // from an argument.
    host().exec(call(db(), QStringLiteral("ZORVA.PKG_ZORVA.SET_EMPRESA"), QStringLiteral("1")));
    host().exec(QStringLiteral(
        "INSERT INTO ZORVA_FIS.CONTABILIZACAO_PENDENTE (CODIGO_EMPRESA, ESPECIE, DESCRICAO_ERRO) "
        "VALUES (1, 'NF', 'conta não encontrada'), (2, 'NF', 'de outra empresa')"));
    host().exec(call(db(), QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia")));
    // exec gives the first row's value, so this shows that company 1's error was recorded.
    EXPECT_EQ(host()
                  .exec(QStringLiteral("SELECT DESCRICAO_ERRO FROM ZORVA_FIS.INCONSISTENCIA_CONTABILIZACAO"))
                  .toString(),
              QStringLiteral("conta não encontrada"));
    host().exec(call(db(), QStringLiteral("ZORVA_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia")));
    // Zero pending rows means that company 2's went too: the reset, unlike the recording, does not
    // keep to the session's company.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FIS.CONTABILIZACAO_PENDENTE")).toInt(),
              0);
}

TEST_P(HostDb, RegistryCacheIsStampedWhenInserted) {
    // DATA is left out, so the database itself has to fill it in.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA.CACHE_CADASTRO (CNPJ, UF, XML) VALUES ('1', 'SP', '<x/>')"));
    QSqlQuery query(db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT DATA FROM ZORVA.CACHE_CADASTRO")));
    ASSERT_TRUE(query.next());
    // SQLite has no date type of its own, so the raw value goes through the dialect before it can
    // be compared as a date.
    const QVariant stamp =
        SqlDialect::forDriver(db().driverName()).fromDatabase(query.value(0), QStringLiteral("TIMESTAMP(0)"));
    // Five seconds allow for a slow run, while a stamp taken in UTC would be hours off wherever
    // local time differs from it.
    EXPECT_LE(qAbs(stamp.toDateTime().secsTo(QDateTime::currentDateTime())), 5);
}

// A plain TEST, because it concerns folders only: it builds its own HostDatabase instead of taking
// the fixture's, and so runs once.
TEST(HostDbSqliteFolder, ReopeningKeepsTheDataAndAMissingFolderIsNotCreatedUnasked) {
    HostDatabase folder(TestBackend::SQLite);
    folder.exec(
        QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) VALUES (1, 'A')"));
    // Opens the folder without the create option, as a later start of a program would, and must
    // find the row already there.
    QSqlDatabase again = folder.openSecondSession();
    EXPECT_EQ(folder.exec(again, QStringLiteral("SELECT RAZAO_SOCIAL FROM ZORVA_FIS.EMPRESA")).toString(),
              QStringLiteral("A"));
    // With a rollback journal SQLite can commit a transaction over several attached files as one;
    // in WAL mode it is atomic only within each file.
    EXPECT_EQ(folder.exec(again, QStringLiteral("PRAGMA ZORVA_VEN.journal_mode")).toString(),
              QStringLiteral("delete"));

    QSqlDatabase missing = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("missing"));
    EXPECT_THROW(hostdb::openSqliteFolder(missing, QStringLiteral("/nonexistent/zorva")), hostdb::Failure);
    // The handle has to go before the connection is removed, or Qt warns that it is still in use.
    missing = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("missing"));
}

// A small routing: return 50 put orders 101 and 102 on manifest 900, with a toll expense, order 103 is
// on manifest 901 of another return.
class Desfazer : public HostDb {
protected:
    void SetUp() override {
        HostDb::SetUp();
        // GTEST_SKIP in the base only returns from the base's SetUp, so without this check the
        // inserts would run on a database that was never opened.
        if (IsSkipped())
            return;
        // Return 51 with order 103 on manifest 901 is the control group: it resembles return 50,
        // and undoing 50 must leave it alone.
        for (const char* sql : {
                 "INSERT INTO ZORVA_VEN.PEDIDO (SEQUENCIAL_PEDIDO, CODIGO_EMPRESA, SITUACAO, CODIGO_CLIENTE, "
                 "SEQUENCIAL_ROMANEIO, USUARIO_INCLUSAO_ROMANEIO, ORDEM_CARREGAMENTO) VALUES "
                 "(101, 1, 'A', 1, 900, 'ZORVA', 1), (102, 1, 'A', 1, 900, 'ZORVA', 2), (103, 1, 'A', 1, "
                 "901, 'ZORVA', 1)",
                 "INSERT INTO ZORVA_VEN.ROMANEIO (SEQUENCIAL_ROMANEIO, CODIGO_EMPRESA) VALUES (900, 1), "
                 "(901, 1)",
                 "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR (ID_RETORNO_ROTEIRIZADOR, CODIGO_EMPRESA, "
                 "DATA_IMPORTACAO, "
                 "SITUACAO) VALUES (50, 1, '2023-12-13 10:00:00', 'F'), (51, 1, '2023-12-13 11:00:00', 'F')",
                 "INSERT INTO ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO (ID_RETORNO_ROTEIRIZADOR_PEDIDO, "
                 "ID_RETORNO_ROTEIRIZADOR, ORDEM_CARREGAMENTO, SEQUENCIAL_PEDIDO) VALUES (1, 50, 1, 101), "
                 "(2, 50, 2, 102), "
                 "(3, 51, 1, 103)",
                 "INSERT INTO ZORVA_FRO.LANCAMENTO_DESPESA (SEQUENCIAL_CONTROLE, SEQUENCIAL_ROMANEIO) VALUES "
                 "(7, 900)",
                 "INSERT INTO ZORVA_FRO.ITEM_LANCAMENTO_DESPESA (SEQUENCIAL_ITEM_LANCAMENTO, "
                 "SEQUENCIAL_CONTROLE, "
                 "SEQUENCIAL_TIPO_DESPESA) VALUES (70, 7, 3)",
             })
            host().exec(QString::fromUtf8(sql));
    }

    // A refusal is not an SQL error: the routine writes its reason on the return, so exec passes
    // and the test has to read INCONSISTENCIAS.
    void desfazer(int retorno) {
        host().exec(call(db(), QStringLiteral("zorva_ven.pkg_romaneio.desfazer_roteirizados"),
                         QString::number(retorno)));
    }

    // The rows an undo may touch, one table after another in a fixed order, so that two snapshots
    // can be compared as plain lists.
    QStringList snapshot() {
        QStringList all;
        for (const auto& [table, order] : {std::pair{"ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO"},
                                           std::pair{"ZORVA_VEN.ROMANEIO", "SEQUENCIAL_ROMANEIO"},
                                           std::pair{"ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO", "1"},
                                           std::pair{"ZORVA_FRO.LANCAMENTO_DESPESA", "1"},
                                           std::pair{"ZORVA_FRO.ITEM_LANCAMENTO_DESPESA", "1"}})
            all += rows(db(), QString::fromUtf8(table), QString::fromUtf8(order));
        // Only the key and SITUACAO of a return are taken: a refusal writes INCONSISTENCIAS there,
        // and with whole rows the before and after would never be equal.
        all += rows(db(),
                    QStringLiteral(
                        "(SELECT ID_RETORNO_ROTEIRIZADOR, SITUACAO FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR) r"),
                    QStringLiteral("1"));
        return all;
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(Desfazer);

TEST_P(Desfazer, UndoesTheRoutingOfOneReturn) {
    desfazer(50);
    EXPECT_EQ(
        host()
            .exec(QStringLiteral(
                "SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR WHERE ID_RETORNO_ROTEIRIZADOR = 50"))
            .toInt(),
        0);
    EXPECT_EQ(host()
                  .exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR_PEDIDO WHERE "
                                       "ID_RETORNO_ROTEIRIZADOR = 50"))
                  .toInt(),
              0);
    EXPECT_EQ(
        host()
            .exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.ROMANEIO WHERE SEQUENCIAL_ROMANEIO = 900"))
            .toInt(),
        0);
    // Orders 101 and 102 stay in the table, freed from the manifest with all three columns
    // cleared. Order 103 still has its values, so the count is 2.
    EXPECT_EQ(
        host()
            .exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_ROMANEIO IS NULL "
                                 "AND USUARIO_INCLUSAO_ROMANEIO IS NULL AND ORDEM_CARREGAMENTO IS NULL"))
            .toInt(),
        2);
    // The whole tables can be counted because only manifest 900 had an expense. Its item, 70, has
    // to go along with it.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FRO.LANCAMENTO_DESPESA")).toInt(), 0);
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_FRO.ITEM_LANCAMENTO_DESPESA")).toInt(),
              0);
    // The other return is untouched.
    EXPECT_EQ(host()
                  .exec(QStringLiteral(
                      "SELECT SEQUENCIAL_ROMANEIO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 103"))
                  .toInt(),
              901);
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR")).toInt(), 1);
}

TEST_P(Desfazer, RefusesAShippedManifestOrABilledOrderWithTheReason) {
    // One state that blocks the undo, set by a single statement, and the exact text the user is to
    // get for it.
    struct Case {
        const char* change;
        const char* reason;
    };
    // Order 102 is the second of its return, so a routine that freed order 101 before checking the
    // rest would show up in the snapshot.
    const Case cases[] = {
        {"UPDATE ZORVA_VEN.ROMANEIO SET DATA_EXPEDICAO = '2023-12-14 08:00:00' WHERE SEQUENCIAL_ROMANEIO = "
         "900",
         "Não foi possível desfazer a rota: o romaneio 900 já foi expedido."},
        {"UPDATE ZORVA_VEN.PEDIDO SET SITUACAO = 'F' WHERE SEQUENCIAL_PEDIDO = 102",
         "Não foi possível desfazer a rota: o pedido 102 já foi faturado."},
    };
    // Both cases share one database. Each round first clears the shipping date and reopens the
    // orders, or the manifest shipped in the first case would also be the reason for refusing the
    // second.
    for (const Case& c : cases) {
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.ROMANEIO SET DATA_EXPEDICAO = NULL"));
        host().exec(QStringLiteral("UPDATE ZORVA_VEN.PEDIDO SET SITUACAO = 'A'"));
        host().exec(QString::fromUtf8(c.change));
        // Taken after the change, so that the only difference it can show is one made by the undo.
        const QStringList before = snapshot();
        desfazer(50);
        EXPECT_EQ(snapshot(), before) << c.change;
        // The second round finds the first one's reason still on the return, so this also shows
        // that a new refusal replaces the old text.
        EXPECT_EQ(host()
                      .exec(QStringLiteral("SELECT INCONSISTENCIAS FROM ZORVA_VEN.RETORNO_ROTEIRIZADOR "
                                           "WHERE ID_RETORNO_ROTEIRIZADOR = 50"))
                      .toString(),
                  QString::fromUtf8(c.reason));
    }
}

TEST_P(Desfazer, DeliverySequenceStartsWithTheLastLoaded) {
    // Takes away the order's own loading position, so the routine has to fall back on the one in
    // the return.
    host().exec(QStringLiteral(
        "UPDATE ZORVA_VEN.PEDIDO SET ORDEM_CARREGAMENTO = NULL WHERE SEQUENCIAL_PEDIDO = 102"));
    host().exec(
        call(db(), QStringLiteral("zorva_ven.pkg_romaneio.ajusta_sequencia_pedidos"), QStringLiteral("900")));
    // Order 102 has no loading order of its own: its return says 2, so it loads last and is delivered first.
    EXPECT_EQ(host()
                  .exec(QStringLiteral(
                      "SELECT SEQUENCIA_ENTREGA FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 102"))
                  .toInt(),
              1);
    // Order 101 loads first, at position 1, and is therefore delivered after 102.
    EXPECT_EQ(host()
                  .exec(QStringLiteral(
                      "SELECT SEQUENCIA_ENTREGA FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 101"))
                  .toInt(),
              2);
    // Order 103 is on manifest 901, and the call was for 900 only.
    EXPECT_TRUE(host()
                    .exec(QStringLiteral(
                        "SELECT SEQUENCIA_ENTREGA FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 103"))
                    .isNull());
}

TEST_P(HostDb, AVersion1DatabaseIndexesOnlyTheOrdersOnAManifestAndKeepsSessionRowsPerSession) {
    const bool sqlite = GetParam() == TestBackend::SQLite;
    // Back to what version 1 left: one session table for everybody, an index over every order.
    host().exec(QStringLiteral("DROP VIEW ZORVA.ZORVA_SESSION"));
    host().exec(QStringLiteral("DROP TABLE ZORVA.ZORVA_SESSION_SESSAO"));
    if (!sqlite)
        host().exec(QStringLiteral("DROP FUNCTION ZORVA.LIMPA_SESSOES_ENCERRADAS()"));
    host().exec(QStringLiteral("CREATE TABLE ZORVA.ZORVA_SESSION (NAME VARCHAR(100) NOT NULL, "
                               "C_VALUE VARCHAR(4000), N_VALUE NUMERIC(15,4))"));
    host().exec(
        QStringLiteral("INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*A', 'x', 1)"));
    host().exec(QStringLiteral("DROP INDEX ZORVA_VEN.IX_PEDIDO_ROMANEIO"));
    // SQLite wants the schema on the index name and PostgreSQL on the table; either way the index
    // lands in ZORVA_VEN and has no condition.
    host().exec(
        sqlite ? QStringLiteral("CREATE INDEX ZORVA_VEN.IX_PEDIDO_ROMANEIO ON PEDIDO (SEQUENCIAL_ROMANEIO)")
               : QStringLiteral("CREATE INDEX IX_PEDIDO_ROMANEIO ON ZORVA_VEN.PEDIDO (SEQUENCIAL_ROMANEIO)"));
    // The migration is expected to create this table, so it must not be there beforehand.
    host().exec(QStringLiteral("DROP TABLE ZORVA_VEN.LOTE_ARQUIVO_ROTEIRIZADOR"));
    // The recorded version decides whether there is anything to migrate; left at the current one,
    // the changes above would stay as they are.
    host().exec(QStringLiteral("UPDATE ZORVA.VERSAO_ESQUEMA SET VERSAO = 1"));

    // The name is compared as text here, so case matters: PostgreSQL stored the unquoted name in
    // lower case, SQLite as it was written.
    const QString definicao = sqlite ? QStringLiteral("SELECT sql FROM ZORVA_VEN.sqlite_master WHERE name = "
                                                      "'IX_PEDIDO_ROMANEIO'")
                                     : QStringLiteral("SELECT indexdef FROM pg_indexes WHERE indexname = "
                                                      "'ix_pedido_romaneio'");
    // On SQLite opening the folder is what migrates it, so a further connection is opened; on
    // PostgreSQL the migration is called on the open one.
    if (sqlite) {
        const QString connection = QStringLiteral("hostdb_test.migracao");
        {
            QSqlDatabase outra = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
            // The folder is worked out from the path of the main database file.
            hostdb::openSqliteFolder(outra, QFileInfo(db().databaseName()).path());
            EXPECT_EQ(hostdb::schemaVersion(outra), hostdb::currentVersion());
            hostdb::closeDatabase(outra);
        }
        QSqlDatabase::removeDatabase(connection);
    } else {
        hostdb::migratePostgres(db());
    }
    // Asked again on the test's own connection, which was open before the migration and must see
    // its result.
    EXPECT_EQ(hostdb::schemaVersion(db()), hostdb::currentVersion());
    // The index put back above covered every order; a WHERE in its definition shows that it was
    // rebuilt as a partial one.
    EXPECT_TRUE(host().exec(definicao).toString().contains(QStringLiteral("WHERE"), Qt::CaseInsensitive))
        << host().exec(definicao).toString().toStdString();
    // The rows of the shared table belonged to nobody in particular: they are gone, and the view works.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.ZORVA_SESSION_SESSAO")).toInt(), 0);
    // Goes through the name that was a plain table a moment ago, so it works only if the migration
    // put a writable view back in its place.
    host().exec(
        QStringLiteral("INSERT INTO ZORVA.ZORVA_SESSION (NAME, C_VALUE, N_VALUE) VALUES ('*BDE*B', 'y', 1)"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT C_VALUE FROM ZORVA.ZORVA_SESSION")).toString(),
              QStringLiteral("y"));
}

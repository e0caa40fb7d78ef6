/*
 * Exercises the calls an application makes against its database session: server date, sequences,
 * current company, user, single-value lookups and scratch rows. Tests of the parameterised suite
 * take their backend from GetParam(), write rows through host() and read them back through the
 * library's functions, which reach the database through module().Database1. That object uses the
 * host's connection until it is released; afterwards the next use has to open one from the
 * ZORVA_DB_ settings. The last two tests work as a pair: one starts this same program twice, the
 * other runs inside those processes and draws sequence values.
 */
#include "database.h"
#include "errors.h"
#include "hostdb.h"
#include "librarydatabase.h"
#include "sessionservices.h"
#include "sqlquery.h"
#include "testhelpers.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

class SessionServices : public LibraryDatabaseTest {};
INSTANTIATE_FOR_BOTH_BACKENDS(SessionServices);

// The server's clock, not the workstation's: on PostgreSQL the session's time zone is put at least eleven
// hours away from this process's, and the date follows the server. (An SQLite host is this machine.)
TEST_P(SessionServices, ServerDateIsTheServersNow) {
    QDateTime esperado = QDateTime::currentDateTime();
    if (GetParam() == TestBackend::PostgreSQL) {
        // The shift goes to the opposite side of UTC from this process. At UTC-3 it is +12, which
        // is 15 hours away; at UTC it is -11, which is 11 hours away. A date taken from the
        // workstation's clock would miss the tolerance below by hours.
        const int horasLesteUtc = esperado.offsetFromUtc() >= 0 ? -11 : 12;
        host().exec(QStringLiteral("SET TIME ZONE INTERVAL '%1:00' HOUR TO MINUTE").arg(horasLesteUtc));
        // This value holds the server's wall-clock digits but is still marked as UTC. It is
        // rebuilt as local time because secsTo compares instants: 12:00 UTC with -11 becomes
        // 01:00, and must count as 01:00 local to match the server's digits.
        const QDateTime laUtc = QDateTime::currentDateTimeUtc().addSecs(horasLesteUtc * 3600);
        esperado = QDateTime(laUtc.date(), laUtc.time());
    }
    const QDateTime server = DataHoraServidor();
    // Must stop here on an invalid date, since secsTo then returns 0 and the tolerance check would
    // pass.
    ASSERT_TRUE(server.isValid());
    // The difference may have either sign: the expected time is taken before the call, while the
    // result carries no milliseconds and so can fall slightly earlier.
    EXPECT_LE(qAbs(server.secsTo(esperado)), 5);
    EXPECT_EQ(server.time().msec(), 0);
}

// If the first draw gives n, the draw inside the transaction gives n+1 and the one after the
// rollback n+2; a rollback that returned the value would give n+1 again. The three spellings also
// show that surrounding spaces and letter case lead to the same sequence.
TEST_P(SessionServices, SequenceDrawsAdvanceAndSurviveARollback) {
    const qint64 first = ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"));
    ASSERT_TRUE(db().transaction());
    const qint64 inside = ProximoSequencial(QStringLiteral("  ZORVA_VEN.SQ_ROMANEIO  "));
    ASSERT_TRUE(db().rollback());
    const qint64 after = ProximoSequencial(QStringLiteral("zorva_ven.sq_romaneio"));
    EXPECT_EQ(inside, first + 1);
    EXPECT_EQ(after, inside + 1);
}

// The message keeps the caller's spelling apart from the outer spaces. The second name holds a
// quote and a whole statement, and is still treated as one unknown name; the final count can only
// succeed while the table exists.
TEST_P(SessionServices, SequenceFailuresNameTheTrimmedSequence) {
    EXPECT_EQ(errorText([] { ProximoSequencial(QStringLiteral("  ZORVA_VEN.SQ_NAO_EXISTE ")); }),
              QStringLiteral("Sequence ZORVA_VEN.SQ_NAO_EXISTE não existe!"));
    EXPECT_EQ(errorText([] { ProximoSequencial(QStringLiteral("x'); DROP TABLE ZORVA_VEN.PEDIDO; --")); }),
              QStringLiteral("Sequence x'); DROP TABLE ZORVA_VEN.PEDIDO; -- não existe!"));
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO")).toInt(), 0);
}

// Changing the company a second time shows that the answer follows the session and is not kept
// from the first call.
TEST_P(SessionServices, CurrentCompanyIsTheSessions) {
    module().SetEmpresa(3);
    EXPECT_EQ(EmpresaCorrente(), 3);
    module().SetEmpresa(5);
    EXPECT_EQ(EmpresaCorrente(), 5);
}

// Only unaccented letters are raised, so "são" becomes "SãO". A code without a row gives an empty
// string and no error.
TEST_P(SessionServices, CompanyNameInUpperCaseOnlyForPlainLetters) {
    host().exec(QStringLiteral("INSERT INTO ZORVA_FIS.EMPRESA (CODIGO_EMPRESA, RAZAO_SOCIAL) "
                               "VALUES (7, 'distribuidora são joão ltda')"));
    EXPECT_EQ(NomeEmpresa(7), QStringLiteral("DISTRIBUIDORA SãO JOãO LTDA"));
    EXPECT_EQ(NomeEmpresa(8), QString());
}

// The connection is released first so that a query would have to open a new one; that it is still
// unconnected afterwards proves none ran.
TEST_P(SessionServices, CompanyZeroOrBelowIsAllWithoutAQuery) {
    module().Database1.release();
    EXPECT_EQ(NomeEmpresa(0), QStringLiteral("<Todas>"));
    EXPECT_EQ(NomeEmpresa(-2), QStringLiteral("<Todas>"));
    EXPECT_FALSE(module().Database1.isConnected());
}

// SQLite has a fixed user name and code. On PostgreSQL the name must match the server's own answer
// in upper case, and the code is only required to be positive.
TEST_P(SessionServices, DatabaseUser) {
    if (GetParam() == TestBackend::SQLite) {
        EXPECT_EQ(UsuarioBanco(), QStringLiteral("ZORVA"));
        EXPECT_EQ(CodigoUsuarioBanco(), 1);
    } else {
        EXPECT_EQ(UsuarioBanco(), host().exec(QStringLiteral("SELECT UPPER(CURRENT_USER)")).toString());
        EXPECT_GT(CodigoUsuarioBanco(), 0);
    }
}

// Both rows share the key, so only the extra condition decides between them. The key may be passed
// as a number or as text, and a key without a row gives a null value.
TEST_P(SessionServices, SingleValueLookup) {
    host().exec(QStringLiteral("INSERT INTO ZORVA_FIN.CIDADE (CODIGO_MUNICIPIO_IBGE, UF, DESCRICAO) VALUES "
                               "('3550308', 'SP', 'SAO PAULO'), ('3550308', 'XX', 'OUTRA')"));
    EXPECT_EQ(PesquisaValor(QStringLiteral("ZORVA_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("CODIGO_MUNICIPIO_IBGE"), QStringLiteral("uf = 'SP'"), 3550308)
                  .toString(),
              QStringLiteral("SAO PAULO"));
    EXPECT_TRUE(PesquisaValor(QStringLiteral("ZORVA_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                              QStringLiteral("CODIGO_MUNICIPIO_IBGE"), QString(), QStringLiteral("9999999"))
                    .isNull());
}

// The key's value is bound as :1, but table, field and key names become part of the SQL text, so
// anything beyond a plain name raises. The brackets keep an OR inside the condition: without them,
// "K = :1 AND a OR b" would also return rows of other keys.
TEST(PesquisaValorSql, OneLineWithoutConditionAndNamesOnly) {
    EXPECT_EQ(pesquisaValorSql(QStringLiteral("ZORVA_FIN.CIDADE"), QStringLiteral("DESCRICAO"),
                               QStringLiteral("CODIGO_MUNICIPIO_IBGE"), QString()),
              QStringLiteral("SELECT DESCRICAO FROM ZORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = :1"));
    EXPECT_EQ(pesquisaValorSql(QStringLiteral("T"), QStringLiteral("F"), QStringLiteral("K"),
                               QStringLiteral("uf = 'SP'")),
              QStringLiteral("SELECT F FROM T WHERE K = :1\nAND (uf = 'SP')"));
    for (const auto& [table, field, key] :
         {std::tuple{"T; DELETE FROM X", "F", "K"}, std::tuple{"T", "F, (SELECT 1)", "K"},
          std::tuple{"T", "F", "K = K OR 1"}}) {
        EXPECT_THROW(
            pesquisaValorSql(QString::fromUtf8(table), QString::fromUtf8(field), QString::fromUtf8(key), {}),
            Error);
    }
}

// With no row in the table the value is null. The last argument would form a complete statement if
// pasted in as a column, so it has to raise.
TEST_P(SessionServices, ConfigurationValue) {
    EXPECT_TRUE(ValorConfiguracao(QStringLiteral("NOME_SISTEMA")).isNull());
    host().exec(QStringLiteral("INSERT INTO ZORVA.CONFIG_ZORVA (NOME_SISTEMA) VALUES ('ZORVA ERP')"));
    EXPECT_EQ(ValorConfiguracao(QStringLiteral("NOME_SISTEMA")).toString(), QStringLiteral("ZORVA ERP"));
    EXPECT_THROW(ValorConfiguracao(QStringLiteral("NOME_SISTEMA FROM ZORVA.CONFIG_ZORVA --")), Error);
}

// The value's type selects the column: integers and doubles go to NUMERO, dates to DATA, text to
// CARACTER. CHAVE keeps separate lists apart in the one table.
TEST_P(SessionServices, ScratchRowsGoToTheColumnOfTheirType) {
    LimpaClausulaIn(1);
    InsereClausulaIn(1, 123456);
    // Larger than 2147483647, the highest 32-bit integer, so it would not survive being narrowed
    // to int.
    InsereClausulaIn(1, qlonglong(9876543210));
    InsereClausulaIn(1, 2.5);
    InsereClausulaIn(2, QDate(2023, 12, 13));
    InsereClausulaIn(3, QStringLiteral("São"));
    EXPECT_EQ(errorText([] { InsereClausulaIn(1, true); }), QStringLiteral("Tipo de dado inválido!"));
    EXPECT_EQ(errorText([] { InsereClausulaIn(1, QByteArray("x")); }),
              QStringLiteral("Tipo de dado inválido!"));

    // Three rows and not five: the refused boolean and byte array left nothing behind.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1")).toInt(),
              3);
    EXPECT_EQ(
        host().exec(QStringLiteral("SELECT SUM(NUMERO) FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 1")).toDouble(),
        123456 + 9876543210.0 + 2.5);
    SqlQuery date(module().Database1);
    date.exec(QStringLiteral("SELECT DATA FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 2"));
    ASSERT_TRUE(date.next());
    EXPECT_EQ(date.value(0).toDateTime(), QDateTime(QDate(2023, 12, 13), QTime(0, 0)));
    EXPECT_EQ(
        host().exec(QStringLiteral("SELECT CARACTER FROM ZORVA.CLAUSULA_IN WHERE CHAVE = 3")).toString(),
        QStringLiteral("São"));

    // Clears one key only. Of the five rows, the three under key 1 go, and those under keys 2 and
    // 3 stay.
    LimpaClausulaIn(1);
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA.CLAUSULA_IN")).toInt(), 2);
}

// Sent as null, the forgotten parameter would match no row, since "= NULL" is never true, and the
// count would be a believable 0. Raising makes the mistake visible.
TEST_P(SessionServices, UnboundParameterIsRefusedNotNull) {
    SqlQuery query(module().Database1);
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = :PEDIDO"));
    EXPECT_THROW(query.exec(), DatabaseError);
}

TEST_P(SessionServices, ReleasingNeverClosesTheHostsConnection) {
    module().Database1.release();
    EXPECT_TRUE(db().isOpen());
    EXPECT_EQ(host().exec(QStringLiteral("SELECT 1")).toInt(), 1);
}

// The library opens a connection of its own only when it has no host; then it enables the role, the
// session settings and the session's company from the "DEFAULT COMPANY" parameter.
TEST_P(SessionServices, OwnConnectionRunsTheAfterConnectSteps) {
    // While the host's connection is held, the library has no reason to open its own, so it has to
    // be let go first.
    module().Database1.release();
    if (GetParam() == TestBackend::SQLite) {
        const EnvironmentValue driver("ZORVA_DB_DRIVER", "QSQLITE");
        EXPECT_THROW(module().Database1.connection(), DatabaseError);
        return;
    }
    // PostgreSQL roles belong to the whole server, not to one database, so the role may already
    // exist; CREATE ROLE has no IF NOT EXISTS, hence the handler.
    host().exec(QStringLiteral(
        "DO $$ BEGIN CREATE ROLE zorva_user; EXCEPTION WHEN duplicate_object THEN NULL; END $$"));
    host().exec(QStringLiteral("GRANT USAGE ON SCHEMA zorva, zorva_fis TO zorva_user"));
    const QSqlDatabase& hostDb = db();
    const EnvironmentValue driver("ZORVA_DB_DRIVER", "QPSQL");
    const EnvironmentValue name("ZORVA_DB_NAME", hostDb.databaseName().toUtf8());
    const EnvironmentValue hostName("ZORVA_DB_HOST", hostDb.hostName().toUtf8());
    const EnvironmentValue port("ZORVA_DB_PORT", QByteArray::number(hostDb.port()));
    const EnvironmentValue user("ZORVA_DB_USER", hostDb.userName().toUtf8());
    // The parameters are set before the first use because the next line is what opens the
    // connection and applies them.
    module().Database1.setParams({QStringLiteral("LANGUAGE=1"), QStringLiteral("DEFAULT COMPANY=4")});
    EXPECT_EQ(EmpresaCorrente(), 4);
    // The role gives the connection its rights; the user is still the one who logged in.
    EXPECT_EQ(UsuarioBanco(), hostDb.userName().toUpper());
    QSqlQuery papel(module().Database1.connection());
    ASSERT_TRUE(papel.exec(QStringLiteral("SELECT CURRENT_USER")) && papel.next());
    EXPECT_EQ(papel.value(0).toString(), QStringLiteral("zorva_user"));
    // The company rights are the user's too, not the role's.
    host().exec(QStringLiteral("INSERT INTO ZORVA.PERMISSAO_USUARIO_EMPRESA (USUARIO, CODIGO_EMPRESA) VALUES "
                               "(UPPER(SESSION_USER), 4), ('ZORVA_USER', 5)"));
    // The library's connection now acts with the role's rights, so the role needs to read this
    // table itself.
    host().exec(QStringLiteral("GRANT SELECT ON zorva.permissao_usuario_empresa TO zorva_user"));
    QSqlQuery permitidas(module().Database1.connection());
    ASSERT_TRUE(
        permitidas.exec(QStringLiteral("SELECT ZORVA.PERMISSAO_EMPRESA(4), ZORVA.PERMISSAO_EMPRESA(5)")) &&
        permitidas.next())
        << permitidas.lastError().text().toStdString();
    // Company 4 was granted to the login and 5 only to the role. A check based on CURRENT_USER
    // would give the two answers the other way round.
    EXPECT_EQ(permitidas.value(0).toInt(), 1);
    EXPECT_EQ(permitidas.value(1).toInt(), 0);
    module().Database1.release();

    // Set after the release, so that the next call reconnects with it. A default company that is
    // not a number falls back to company 1.
    module().Database1.setParams({QStringLiteral("DEFAULT COMPANY=abc")});
    EXPECT_EQ(EmpresaCorrente(), 1);
    module().Database1.release();
}

namespace {

// Carries the folder to the child processes and also marks them as such: in an ordinary run it is
// unset and the drawing test skips itself.
const char* const pastaSorteio = "ZORVA_TESTE_SORTEIO_PASTA";

} // namespace

// Run by the test below in processes of their own: draws values of one sequence from the folder it names
// and prints them, one a line.
TEST(SequenciasSqlite, SorteiaNumProcessoProprio) {
    const QString pasta = qEnvironmentVariable(pastaSorteio);
    if (pasta.isEmpty())
        GTEST_SKIP() << "only in a process started by TwoProcessesNeverDrawTheSameValue";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("sorteio"));
    hostdb::openSqliteFolder(db, pasta);
    {
        // The inner block ends this object's life before the connection below is closed and
        // removed.
        TDatabase database;
        database.adopt(db);
        QString valores;
        for (int vez = 0; vez < 300; ++vez)
            valores +=
                QString::number(database.nextSequenceValue(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO"))) + u'\n';
        std::fputs(valores.toUtf8().constData(), stdout);
        database.release();
    }
    hostdb::closeDatabase(db);
    // Drops the last handle to the connection; Qt warns when a connection is removed while a
    // handle still refers to it.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("sorteio"));
}

// Two processes drawing from one SQLite folder at once, each reserving blocks of values: no value twice,
// each process's values in order.
TEST(SequenciasSqlite, TwoProcessesNeverDrawTheSameValue) {
    HostDatabase banco(TestBackend::SQLite);
    ASSERT_TRUE(banco.available());
    const QString pasta = QFileInfo(banco.db().databaseName()).path();
    QList<QProcess*> processos;
    for (int vez = 0; vez < 2; ++vez) {
        auto* processo = new QProcess;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert(QString::fromLatin1(pastaSorteio), pasta);
        // A block of 7 does not divide 300 evenly: 42 blocks give 294 values and the last 6 come
        // from a 43rd, so each process crosses many block borders and leaves one block unfinished.
        ambiente.insert(QStringLiteral("ZORVA_SEQUENCE_CACHE"), QStringLiteral("7"));
        processo->setProcessEnvironment(ambiente);
        // Both processes are started before either is waited for, so that their draws can overlap.
        // The filter limits each to the drawing test.
        processo->start(QCoreApplication::applicationFilePath(),
                        {QStringLiteral("--gtest_filter=SequenciasSqlite.SorteiaNumProcessoProprio")});
        processos << processo;
    }
    QList<qint64> todos;
    for (QProcess* processo : std::as_const(processos)) {
        ASSERT_TRUE(processo->waitForFinished(120000));
        EXPECT_EQ(processo->exitCode(), 0) << processo->readAllStandardError().toStdString();
        QList<qint64> desteProcesso;
        for (const QByteArray& linha : processo->readAllStandardOutput().split('\n')) {
            bool ok = false;
            // The output also holds the test framework's own lines; those do not parse as numbers
            // and are passed over.
            const qint64 valor = linha.trimmed().toLongLong(&ok);
            if (ok)
                desteProcesso << valor;
        }
        // The exit code is not enough, because a skipped test also exits with 0; the count shows
        // that the draws took place.
        EXPECT_EQ(desteProcesso.size(), 300);
        EXPECT_TRUE(std::is_sorted(desteProcesso.begin(), desteProcesso.end()));
        todos += desteProcesso;
        delete processo;
    }
    // Sorting the merged list puts equal values next to each other, which is the only place
    // adjacent_find looks. It also catches a repeat within one process, which is_sorted above lets
    // through.
    std::sort(todos.begin(), todos.end());
    EXPECT_EQ(std::adjacent_find(todos.begin(), todos.end()), todos.end());
    EXPECT_EQ(todos.size(), 600);
}

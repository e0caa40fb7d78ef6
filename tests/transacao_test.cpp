// The library's transaction guard: it ends only what it opened, and a second writer on SQLite waits for
// the first at the start of its transaction and is told so in a sentence when it waits too long.
#include "database.h"
#include "librarydatabase.h"
#include "sqlquery.h"
#include "testhelpers.h"
#include "transacao.h"

#include <QSqlQuery>

class TransacaoGuarda : public LibraryDatabaseTest {
protected:
    TDatabase& database() { return module().Database1; }
    void insere(int id) {
        SqlQuery(database())
            .exec(QStringLiteral(
                      "INSERT INTO ZORVA_VEN.PEDIDO_INTEGRACAO (ID_PEDIDO_INTEGRACAO, SEQUENCIAL_PEDIDO) "
                      "VALUES (%1, %1)")
                      .arg(id));
    }
    int linhas() {
        return host().exec(QStringLiteral("SELECT COUNT(*) FROM ZORVA_VEN.PEDIDO_INTEGRACAO")).toInt();
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(TransacaoGuarda);

TEST_P(TransacaoGuarda, AGuardInsideAnOpenTransactionNeitherCommitsNorRollsItBack) {
    Transacao externa(database());
    ASSERT_TRUE(externa.iniciou());
    insere(1);
    {
        Transacao interna(database());
        EXPECT_FALSE(interna.iniciou());
        insere(2);
        interna.commit();
    }
    {
        Transacao interna(database());
        insere(3);
    } // not committed: its end must not take the outer work back either
    EXPECT_TRUE(database().inTransaction());
    externa.rollback();
    EXPECT_EQ(linhas(), 0);

    Transacao outra(database());
    insere(4);
    { Transacao interna(database()); }
    outra.commit();
    EXPECT_EQ(linhas(), 1);
}

TEST_P(TransacaoGuarda, ASecondWriterThatWaitsTooLongOnSQLiteIsToldSoInASentence) {
    if (GetParam() != TestBackend::SQLite)
        GTEST_SKIP() << "PostgreSQL writers wait on the rows they share, not on the database";
    QSqlDatabase outra = host().openSecondSession();
    QSqlQuery bloqueio(outra);
    ASSERT_TRUE(bloqueio.exec(QStringLiteral("BEGIN IMMEDIATE")));
    QSqlQuery(db()).exec(QStringLiteral("PRAGMA busy_timeout = 100"));
    const QString erro = errorText([&] { Transacao transacao(database()); });
    EXPECT_EQ(erro,
              QStringLiteral("Outra estação está gravando neste banco de dados. Tente novamente em alguns "
                             "instantes."));
    ASSERT_TRUE(bloqueio.exec(QStringLiteral("ROLLBACK")));
    Transacao transacao(database());
    EXPECT_TRUE(transacao.iniciou());
}

/*
 * Checks how SqlDialect bridges the differences between PostgreSQL and SQLite, and which names
 * isPlainIdentifier lets into a statement. The dialect is built from a backend or from a Qt driver
 * name, then rewrites host object names, turns dates into text on the way in and turns text back
 * into dates on the way out. No database is opened: the tests compare plain strings and variants.
 */
#include "errors.h"
#include "sqldialect.h"

#include "qtprinters.h"
#include <QDateTime>

#include <gtest/gtest.h>

TEST(SqlDialect, HostObjectNamesPerBackend) {
    const SqlDialect pg(SqlDialect::Backend::PostgreSQL);
    const SqlDialect lite(SqlDialect::Backend::SQLite);
    // PostgreSQL keeps the first dot as the schema separator and turns the second into an
    // underscore; SQLite turns both into underscores. A name with a single dot is thus unchanged
    // on PostgreSQL.
    EXPECT_EQ(pg.hostFunction(QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa")),
              QStringLiteral("ZORVA.PKG_ZORVA_Get_Empresa"));
    EXPECT_EQ(lite.hostFunction(QStringLiteral("ZORVA.PKG_ZORVA.Get_Empresa")),
              QStringLiteral("ZORVA_PKG_ZORVA_Get_Empresa"));
    EXPECT_EQ(pg.hostFunction(QStringLiteral("ZORVA.SO_NUMERO")), QStringLiteral("ZORVA.SO_NUMERO"));
    EXPECT_EQ(lite.callProcedure(QStringLiteral("zorva_ven.pkg_romaneio.desfazer_roteirizados"),
                                 QStringLiteral(":id")),
              QStringLiteral("SELECT zorva_ven_pkg_romaneio_desfazer_roteirizados(:id)"));
}

TEST(SqlDialect, ChosenFromTheDriverName) {
    EXPECT_TRUE(SqlDialect::forDriver(QStringLiteral("QSQLITE")).isSqlite());
    EXPECT_FALSE(SqlDialect::forDriver(QStringLiteral("QPSQL")).isSqlite());
    EXPECT_THROW(SqlDialect::forDriver(QStringLiteral("QODBC")), DatabaseError);
}

TEST(SqlDialect, DatesTravelAsCanonicalText) {
    const SqlDialect lite(SqlDialect::Backend::SQLite);
    const QDateTime moment(QDate(2023, 12, 13), QTime(14, 5, 33, 250));
    // The 250 milliseconds are dropped, a bare date gets midnight as its time, and a value that is
    // no date, such as 7, passes through unchanged.
    EXPECT_EQ(lite.toDatabase(moment).toString(), QStringLiteral("2023-12-13 14:05:33"));
    EXPECT_EQ(lite.toDatabase(QDate(2024, 2, 29)).toString(), QStringLiteral("2024-02-29 00:00:00"));
    EXPECT_EQ(lite.toDatabase(QVariant(7)).toInt(), 7);
}

TEST(SqlDialect, SqliteTextBecomesADateOnlyWhereADateBelongs) {
    const SqlDialect lite(SqlDialect::Backend::SQLite);
    const QString stamp = QStringLiteral("2023-12-13 14:05:33");
    struct Case {
        QString value;
        QString declared;
        bool isDate;
    };
    // A full stamp converts when the declared type is a timestamp or is empty, but a date without
    // a time needs the declared type to convert.
    const Case cases[] = {
        {stamp, QStringLiteral("TIMESTAMP(0)"), true},
        {stamp, QString(), true},                      // an expression such as the server date
        {stamp, QStringLiteral("VARCHAR(60)"), false}, // a text column keeps its text
        {QStringLiteral("2023-12-13"), QStringLiteral("TIMESTAMP(0)"), true},
        {QStringLiteral("2023-12-13"), QString(), false},
        {QStringLiteral("2023-02-30 10:00:00"), QStringLiteral("TIMESTAMP(0)"), false}, // not a real date
        {QStringLiteral("13/12/2023"), QStringLiteral("TIMESTAMP(0)"), false},
    };
    for (const Case& c : cases) {
        const QVariant result = lite.fromDatabase(c.value, c.declared);
        EXPECT_EQ(result.metaType().id() == QMetaType::QDateTime, c.isDate)
            << c.value.toStdString() << " " << c.declared.toStdString();
    }
    EXPECT_EQ(lite.fromDatabase(stamp, QString()).toDateTime(),
              QDateTime(QDate(2023, 12, 13), QTime(14, 5, 33)));
}

TEST(PlainIdentifier, AcceptsNamesAndRejectsAnythingThatChangesAStatement) {
    struct Case {
        const char* name;
        bool schema;
        bool ok;
    };
    // The schema flag allows one dot and no more: ZORVA_FIS.EMPRESA passes only with it, and A.B.C
    // fails even so. Empty names, quotes, blanks and operators are refused.
    const Case cases[] = {
        {"RAZAO_SOCIAL", false, true},
        {"ZORVA_FIS.EMPRESA", true, true},
        {"ZORVA_FIS.EMPRESA", false, false},
        {"A.B.C", true, false},
        {"NOME FROM X", false, false},
        {"NOME;DELETE", false, false},
        {"1=1", false, false},
        {"NOME--", false, false},
        {"", false, false},
        {"\"NOME\"", false, false},
        {"_X1$#", false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPlainIdentifier(QString::fromUtf8(c.name), c.schema), c.ok) << c.name;
    // The require form throws where the other returns false, so a caller cannot go on with a
    // refused name.
    EXPECT_THROW(requirePlainIdentifier(QStringLiteral("X OR 1=1"), false), Error);
}

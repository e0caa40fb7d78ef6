/*
 * Checks how the library takes its settings from the host and lets go of it again. Rows in
 * zorva_session become NAME=value parameters, and the language is picked from those. The lifecycle
 * tests share the global DataModule_Library and follow one order: load(), then DBSync() with the
 * host's connection, then LibExit().
 */
#include "datamodule.h"
#include "hostdatabase.h"
#include "library.h"

#include <QSqlQuery>

TEST(LanguageParameter, OneUnlessAWholeNumberIsGiven) {
    struct Case {
        QStringList parameters;
        int language;
    };
    // A missing, empty or non-numeric value falls back to 1, and so does 2.5: it is not cut down
    // to 2.
    const Case cases[] = {
        {{}, 1},
        {{QStringLiteral("DEFAULT COMPANY=3")}, 1},
        {{QStringLiteral("LANGUAGE=2")}, 2},
        {{QStringLiteral("LANGUAGE=3"), QStringLiteral("DEFAULT COMPANY=1")}, 3},
        {{QStringLiteral("LANGUAGE=abc")}, 1},
        {{QStringLiteral("LANGUAGE=")}, 1},
        {{QStringLiteral("LANGUAGE=2.5")}, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(library::languageFrom(c.parameters), c.language) << c.parameters.join(u';').toStdString();
}

// The lifecycle over the static library, where the data module can be looked at directly.
class Lifecycle : public DatabaseTest {
protected:
    // The library may still hold the host's connection, so it goes before the base class takes the
    // database down. The check covers a test that has called LibExit() itself or stopped before
    // load().
    void TearDown() override {
        if (library::isLoaded())
            library::LibExit();
        DatabaseTest::TearDown();
    }
    void writeRow(const QString& name, const QString& value, int order) {
        QSqlQuery insert(db());
        insert.prepare(
            QStringLiteral("INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES (?, ?, ?)"));
        insert.addBindValue(name);
        insert.addBindValue(value);
        insert.addBindValue(order);
        ASSERT_TRUE(insert.exec());
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(Lifecycle);

TEST_P(Lifecycle, SessionRowsBecomeTheParametersInOrderAndAreConsumed) {
    // n_value, not the order of insertion, sorts the parameters: LANGUAGE has 1 and comes first.
    // The mark *BDE* is taken out wherever it stands, so *BDE*USER*BDE*NAME becomes USERNAME, but
    // a name has to begin with it, in capitals, to be taken. The last two rows do not and stay in
    // the table, hence the count of 2.
    writeRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("3"), 2);
    writeRow(QStringLiteral("*BDE*LANGUAGE"), QStringLiteral("2"), 1);
    writeRow(QStringLiteral("*BDE*USER*BDE*NAME"), QStringLiteral("maria"), 3);
    writeRow(QStringLiteral("OUTRO*BDE*"), QStringLiteral("fica"), 4);
    writeRow(QStringLiteral("*bde*MINUSCULO"), QStringLiteral("fica"), 5);

    library::load();
    library::DBSync(&db());
    TDatabase& database = DataModule_Library->Database1;
    EXPECT_EQ(database.params(),
              (QStringList{QStringLiteral("LANGUAGE=2"), QStringLiteral("DEFAULT COMPANY=3"),
                           QStringLiteral("USERNAME=maria")}));
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 2);
    EXPECT_EQ(database.param(QStringLiteral("DEFAULT COMPANY")), QStringLiteral("3"));
    EXPECT_TRUE(database.isAdopted());
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM zorva.zorva_session")).toInt(), 2);

    // Nothing new from the host: an empty list and Portuguese.
    library::DBSync(&db());
    EXPECT_TRUE(DataModule_Library->Database1.params().isEmpty());
    EXPECT_EQ(DataModule_Library->siLangDispatcher_Main.activeLanguage(), 1);
    EXPECT_EQ(host().exec(QStringLiteral("SELECT COUNT(*) FROM zorva.zorva_session")).toInt(), 2);
}

// Two hosts on one database: each library reads the rows its own session wrote, and no other.
TEST_P(Lifecycle, EachSessionReadsOnlyItsOwnRows) {
    // If the other session's rows were read, they would show as company 7 and LANGUAGE=3; counting
    // them through outro shows that they were not consumed either.
    QSqlDatabase outro = host().openSecondSession();
    host().exec(outro, QStringLiteral("INSERT INTO zorva.zorva_session (name, c_value, n_value) VALUES "
                                      "('*BDE*DEFAULT COMPANY', '7', 1), ('*BDE*LANGUAGE', '3', 2)"));
    writeRow(QStringLiteral("*BDE*DEFAULT COMPANY"), QStringLiteral("3"), 1);

    library::load();
    library::DBSync(&db());
    EXPECT_EQ(DataModule_Library->Database1.params(), QStringList{QStringLiteral("DEFAULT COMPANY=3")});
    EXPECT_EQ(host().exec(outro, QStringLiteral("SELECT COUNT(*) FROM zorva.zorva_session")).toInt(), 2);
}

TEST_P(Lifecycle, ExitLetsGoOfTheHostsConnectionWithoutClosingIt) {
    library::load();
    library::DBSync(&db());
    library::LibExit();
    EXPECT_FALSE(library::isLoaded());
    EXPECT_EQ(DataModule_Library, nullptr);
    EXPECT_TRUE(db().isOpen());
    // isOpen() tells only the state the connection object reports, so a query is run as well.
    EXPECT_EQ(host().exec(QStringLiteral("SELECT 1")).toInt(), 1);
}

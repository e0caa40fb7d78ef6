/*
 * Fills a database with generated demo data and checks the result with SQL. Each test first runs
 * the generator with a fixed day and seed, then either counts the rows that match a condition or
 * compares fingerprints, which are one hashed line per table. Fingerprints go through one text
 * form for values, so that databases on different backends can be compared row by row. Other tests
 * read the rows and compare them with expected lists, or ask the library for its next sequence
 * value and expect it to follow the last key generated. The tests share the options of the small
 * demo, and the dates and key limits written in their SQL hold only for those.
 */
#include "demodata.h"
#include "librarydatabase.h"
#include "sessionservices.h"
#include "sqldialect.h"

#include <QCryptographicHash>
#include <QDir>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The fixed day keeps the data independent of the day the tests run. The date literals in the
// tests follow from it: 16 to 31 January is 16 days, February 2024 has 29, and 1 to 15 March is
// 15, together 60. A change of the day or of the 300 orders means changing those literals and the
// key limit 300 in the history test too.
hostdb::DemoOptions smallDemo(quint32 seed = 7) {
    return {.orders = 300, .seed = seed, .today = QDate(2024, 3, 15)};
}

// The first day of the small demo's 60 days.
const QString windowStart = QStringLiteral("'2024-01-16 00:00:00'");

// Tables filled with the generator's own values, with their keys and, for the order tables, the column
// naming the order. The permission rows name the database user, which differs between backends by design.
struct ComparedTable {
    const char* table;
    const char* key;
    // Null for tables whose rows belong to no order. Those are hashed whole even when a first day
    // is given.
    const char* order = nullptr;
};
const ComparedTable comparedTables[] = {
    {"ZORVA_FIS.EMPRESA", "CODIGO_EMPRESA"},
    {"ZORVA_VEN.PARAMETROS", "CODIGO_EMPRESA"},
    {"ZORVA_VEN.ENTIDADE", "ID_ENTIDADE"},
    {"ZORVA_FIN.CLIENTE", "CODIGO_CLIENTE"},
    {"ZORVA_FIN.LOCAL_ENTREGA", "SEQUENCIAL_LOCAL_ENTREGA"},
    {"ZORVA_VEN.PRODUTO", "SEQUENCIAL_PRODUTO"},
    {"ZORVA_VEN.PEDIDO", "SEQUENCIAL_PEDIDO", "SEQUENCIAL_PEDIDO"},
    {"ZORVA_VEN.ITEM_PEDIDO", "SEQUENCIAL_ITEM_PEDIDO", "SEQUENCIAL_PEDIDO"},
    {"ZORVA_VEN.PEDIDO_INTEGRACAO", "ID_PEDIDO_INTEGRACAO", "SEQUENCIAL_PEDIDO"},
    {"ZORVA_FRO.EQUIPAMENTO", "CODIGO_EQUIPAMENTO"},
    {"ZORVA_MAT.INTEGRACAO_RECURSO", "ID_INTEGRACAO_RECURSO"},
};

// One value as text, the same whatever the backend returns: PostgreSQL gives dates and times as
// QDateTime, SQLite gives their text; numbers come as integers or doubles.
QByteArray normalized(const QVariant& value) {
    // Null gets a text of its own, so a null on one side and an empty string on the other give
    // different hashes.
    if (value.isNull())
        return "<null>";
    switch (value.metaType().id()) {
    case QMetaType::QDateTime:
        // Brings a date-time value to the text form that the other backend returns directly, which
        // then passes through the default branch unchanged.
        return SqlDialect::canonicalDateTime(value.toDateTime()).toUtf8();
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
        // Integers and doubles share this path, so 5 and 5.0 both give "5". Fifteen significant
        // digits hide the last bits of a double: 0.1 + 0.2 gives "0.3". Integers of more than 15
        // digits would be rounded as well.
        return QByteArray::number(value.toDouble(), 'g', 15);
    default:
        return value.toString().toUtf8();
    }
}

// A hash of the rows of each compared table, named by the table so that a difference says where. With
// `issuedFrom` (a date literal), the order tables give only the rows of the orders issued from that day on.
QStringList fingerprint(QSqlDatabase& db, const QString& issuedFrom = {}) {
    QStringList result;
    for (const auto& [table, key, order] : comparedTables) {
        // The filter goes by the order's key because only the order itself is asked for its issue
        // date; items and integration rows follow their order. The date is inserted into the SQL
        // as it stands, so it must bring its own quotes, as windowStart does.
        const QString where =
            order && !issuedFrom.isEmpty()
                ? QStringLiteral(" WHERE %1 IN (SELECT SEQUENCIAL_PEDIDO FROM ZORVA_VEN.PEDIDO "
                                 "WHERE DATA_EMISSAO >= %2)")
                      .arg(QLatin1String(order), issuedFrom)
                : QString();
        QSqlQuery query(db);
        // The hash depends on the order of the rows, and without ORDER BY a database may return
        // them in any order. SELECT * makes the order of the columns count as well.
        EXPECT_TRUE(query.exec(QStringLiteral("SELECT * FROM %1%2 ORDER BY %3").arg(table, where, key)))
            << query.lastError().text().toStdString();
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int rows = 0;
        while (query.next()) {
            // The separator keeps the borders between values in the hash: without it, "ab" and "c"
            // would hash like "a" and "bc".
            for (int i = 0; i < query.record().count(); ++i)
                hash.addData(normalized(query.value(i)) + '|');
            ++rows;
        }
        // The row count tells missing or extra rows from changed values when two fingerprints
        // differ. The colon right after the table name is what the seed test filters on.
        result.append(QStringLiteral("%1: %2 linhas %3").arg(table).arg(rows).arg(hash.result().toHex()));
    }
    return result;
}

} // namespace

// The base class supplies the database under test, which is empty of demo data until a test
// generates it. Each test therefore has to fill it before it counts.
class DemoData : public LibraryDatabaseTest {
protected:
    // Fills the database under test with the small demo. The history test calls the generator
    // itself, because it needs other options.
    hostdb::DemoSummary generate() { return hostdb::generateDemoData(db(), smallDemo()); }
    // Takes all that follows FROM: a table, a join, a table with its WHERE, or a subquery in
    // parentheses with an alias.
    qint64 count(const QString& fromWhere) {
        return host().exec(QStringLiteral("SELECT COUNT(*) FROM ") + fromWhere).toLongLong();
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(DemoData);

// On SQLite this compares two fresh databases, on PostgreSQL the two backends.
TEST_P(DemoData, SameSeedAndSizeGiveTheSameRowsOnEitherBackend) {
    generate();
    HostDatabase sqlite(TestBackend::SQLite);
    hostdb::generateDemoData(sqlite.db(), smallDemo());
    EXPECT_EQ(fingerprint(db()), fingerprint(sqlite.db()));

    // Without this second half, a generator that ignored its seed would pass the test.
    HostDatabase otherSeed(TestBackend::SQLite);
    hostdb::generateDemoData(otherSeed.db(), smallDemo(8));
    // The filter keeps the lines containing "PEDIDO:", which are those of PEDIDO and ITEM_PEDIDO.
    // PEDIDO_INTEGRACAO has other text before its colon and drops out. A difference in either line
    // is enough.
    EXPECT_NE(fingerprint(db()).filter(QStringLiteral("PEDIDO:")),
              fingerprint(otherSeed.db()).filter(QStringLiteral("PEDIDO:")));
}

TEST_P(DemoData, CountsFollowTheOptionsAndTheSummaryTellsThem) {
    const hostdb::DemoSummary summary = generate();
    EXPECT_EQ(summary.orders, 300);
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.PEDIDO")), 300);
    // The summary is compared with the rows really stored, so it cannot merely repeat what was
    // asked for.
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO")), summary.items);
    // Four to six items per order on average, so 1200 to 1800 for the 300 orders. The bounds apply
    // to the total, not to each order.
    EXPECT_GE(summary.items, 4 * 300);
    EXPECT_LE(summary.items, 6 * 300);
    EXPECT_EQ(count(QStringLiteral("ZORVA_FIS.EMPRESA")), summary.companies);
    EXPECT_EQ(count(QStringLiteral("ZORVA_FIN.CLIENTE")), summary.customers);
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.PRODUTO")), summary.products);
    EXPECT_EQ(count(QStringLiteral("ZORVA_FRO.EQUIPAMENTO")), summary.vehicles);
    // Orders were issued in the 60 days up to the given day.
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.PEDIDO WHERE DATA_EMISSAO < '2024-01-16 00:00:00' "
                                   "OR DATA_EMISSAO >= '2024-03-16 00:00:00'")),
              0);
}

// A database with years of history holds the same orders in the lists' 60 days as one without: the
// history is drawn after them. Its orders are all older, sent, and none could be listed as pending.
TEST_P(DemoData, HistoryOrdersComeBeforeTheCurrentOnesAndLeaveThemAsTheyWere) {
    hostdb::DemoOptions withHistory = smallDemo();
    withHistory.historyOrders = 500;
    const hostdb::DemoSummary summary = hostdb::generateDemoData(db(), withHistory);
    // The summary counts both kinds of orders: 300 current and 500 from the history.
    EXPECT_EQ(summary.orders, 800);
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.PEDIDO")), 800);
    HostDatabase current(TestBackend::SQLite);
    hostdb::generateDemoData(current.db(), smallDemo());
    // Only the three order tables are cut to the window. The others are compared whole, so history
    // must not add or change a customer, product or vehicle. The second database needs no filter,
    // since its orders all lie in the window.
    EXPECT_EQ(fingerprint(db(), windowStart), fingerprint(current.db()));

    // History orders are older but are drawn later, so they have the higher keys: the current
    // orders take 1 to 300 and the history 301 to 800.
    const QString history = QStringLiteral("ZORVA_VEN.PEDIDO P WHERE P.SEQUENCIAL_PEDIDO > 300");
    EXPECT_EQ(count(history), 500);
    // Each entry describes a state no history order may be in, as a condition appended to the
    // query above. The single date argument replaces every %1 in its text.
    const std::pair<const char*, QString> cases[] = {
        {"issued, delivered or billed in the 60 days",
         QStringLiteral(" AND (P.DATA_EMISSAO >= %1 OR P.DATA_ENTREGA >= %1 OR P.DATA_FATURAMENTO >= %1)")
             .arg(windowStart)},
        {"never sent",
         QStringLiteral(" AND NOT EXISTS (SELECT 1 FROM ZORVA_VEN.PEDIDO_INTEGRACAO I WHERE "
                        "I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.SITUACAO_INTEGRACAO = 'E')")},
        {"not closed, or pending, cancelled or rejected",
         QStringLiteral(" AND (P.FECHADO <> 1 OR P.SITUACAO NOT IN ('A', 'F'))")},
        {"company without routing", QStringLiteral(" AND P.CODIGO_EMPRESA > 5")},
        {"manifest of another company or missing",
         QStringLiteral(" AND P.SEQUENCIAL_ROMANEIO IS NOT NULL AND NOT EXISTS (SELECT 1 FROM "
                        "ZORVA_VEN.ROMANEIO R WHERE R.SEQUENCIAL_ROMANEIO = P.SEQUENCIAL_ROMANEIO AND "
                        "R.CODIGO_EMPRESA = P.CODIGO_EMPRESA)")},
    };
    for (const auto& [what, condition] : cases)
        EXPECT_EQ(count(history + condition), 0) << what;
    // These counts keep the zeros above from being empty statements: the manifest condition, for
    // instance, would also give 0 if no history order had a manifest. Orders with and without one
    // must both occur.
    EXPECT_GT(count(history + QStringLiteral(" AND P.SITUACAO = 'F'")), 0);
    EXPECT_GT(count(history + QStringLiteral(" AND P.SEQUENCIAL_ROMANEIO IS NOT NULL")), 0);
    EXPECT_GT(count(history + QStringLiteral(" AND P.SEQUENCIAL_ROMANEIO IS NULL")), 0);
    // Spread over the years: the oldest are more than three years back.
    EXPECT_GT(count(history + QStringLiteral(" AND P.DATA_EMISSAO < '2021-03-15 00:00:00'")), 0);

    // The library draws the manifests' keys from their sequence.
    const qint64 lastManifest =
        host().exec(QStringLiteral("SELECT MAX(SEQUENCIAL_ROMANEIO) FROM ZORVA_VEN.ROMANEIO")).toLongLong();
    // The number of manifests equals the highest key only when the keys run from 1 without gaps.
    EXPECT_EQ(summary.manifests, lastManifest);
    // The generator writes its keys itself, so it must also move the sequence past them. Otherwise
    // the library's next manifest would get a key already in use.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_ROMANEIO")), lastManifest + 1);
}

TEST_P(DemoData, CompaniesOneToFiveRouteWithTheirLayoutAndSixHasNoParameters) {
    generate();
    QSqlQuery query(db());
    // The left join keeps company 6, which has no parameters row and so gives null for the layout
    // and the path.
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT E.CODIGO_EMPRESA, P.LAYOUT_EXPORTACAO_DADOS, "
                                          "P.CAMINHO_GRAVACAO_ARQUIVO_EXP FROM ZORVA_FIS.EMPRESA E "
                                          "LEFT JOIN ZORVA_VEN.PARAMETROS P ON P.CODIGO_EMPRESA = "
                                          "E.CODIGO_EMPRESA ORDER BY E.CODIGO_EMPRESA")));
    QStringList companies;
    while (query.next()) {
        // The layout goes through the same text form as the fingerprints, so it reads alike
        // whichever number type the backend returns, and a missing one reads "<null>".
        companies.append(QStringLiteral("%1:%2")
                             .arg(query.value(0).toInt())
                             .arg(QString::fromUtf8(normalized(query.value(1)))));
        // Where a path is given, exports must land below the temporary directory of the machine
        // running the test.
        if (!query.value(2).isNull()) {
            EXPECT_TRUE(query.value(2).toString().startsWith(QDir::tempPath() + u'/'))
                << query.value(2).toString().toStdString();
        }
    }
    // Comparing the whole list also catches a missing company or a second parameters row, which
    // would add an entry.
    EXPECT_EQ(companies, QStringList({"1:1", "2:2", "3:3", "4:4", "5:5", "6:<null>"}));
    // Counts the different filter values among these three letters, so 3 means that each occurs at
    // least once, however many companies share one.
    EXPECT_EQ(count(QStringLiteral("(SELECT DISTINCT ROTEIRIZAR_PEDIDOS_FILTRO FROM ZORVA_VEN.PARAMETROS "
                                   "WHERE ROTEIRIZAR_PEDIDOS_FILTRO IN ('E', 'T', 'F')) F")),
              3);

    // The user of this connection may work with every company.
    const QString permission =
        SqlDialect::forDriver(db().driverName()).hostFunction(QStringLiteral("ZORVA.PERMISSAO_EMPRESA"));
    // The function is asked instead of the permission rows because those name the database user,
    // and its spelling depends on the backend.
    EXPECT_EQ(count(QStringLiteral("ZORVA_FIS.EMPRESA WHERE %1(CODIGO_EMPRESA) = 1").arg(permission)), 6);
    // The toll posting finds the supplier standing for each company by the company's CGC.
    EXPECT_EQ(count(QStringLiteral(
                  "ZORVA_FIS.EMPRESA E WHERE EXISTS (SELECT 1 FROM ZORVA_MAT.FORNECEDOR F "
                  "JOIN ZORVA_VEN.ENTIDADE N ON N.ID_ENTIDADE = F.ID_ENTIDADE WHERE N.CPF_CNPJ = E.CGC)")),
              6);
    // The inner join drops companies whose expense type is null or does not exist, so the two
    // counted refer to a type really present.
    EXPECT_EQ(count(QStringLiteral("ZORVA_FRO.TIPO_DESPESA T JOIN ZORVA_VEN.PARAMETROS P "
                                   "ON P.ID_TIPO_DESPESA_PEDAGIO = T.SEQUENCIAL_TIPO_DESPESA")),
              2);
    // All six companies, including the one without sales parameters, have document service
    // settings that point to the local machine.
    EXPECT_EQ(
        count(QStringLiteral("ZORVA_NFE.PARAMETROS WHERE EDOC_HOST = '127.0.0.1' AND EDOC_PORTA = '8088'")),
        6);
}

TEST_P(DemoData, TheRavexAccountOfCompanyOneHasEveryResource) {
    generate();
    QSqlQuery query(db());
    // Starts from company 1 and follows the account in its parameters, so resources belonging to
    // another account do not count.
    ASSERT_TRUE(query.exec(QStringLiteral(
        "SELECT R.NOME_RECURSO, R.STORED_PROCEDURE FROM ZORVA_MAT.INTEGRACAO_RECURSO R "
        "JOIN ZORVA_VEN.PARAMETROS P ON P.ID_API_RAVEX = R.ID_INTEGRACAO_API WHERE P.CODIGO_EMPRESA = 1")));
    QStringList names;
    while (query.next()) {
        names.append(query.value(0).toString());
        // Despite its name, the column holds the URL of the resource here. Each must point to the
        // local machine, so that trying out the demo does not call the real service.
        EXPECT_TRUE(query.value(1).toString().startsWith(QStringLiteral("http://127.0.0.1:8089/")));
    }
    // The query gives no order, so both lists are sorted before the comparison. They stay lists
    // and not sets, so a resource entered twice fails too.
    names.sort();
    QStringList expected = {"Authenticate",   "enviarGrupoReferencia", "enviarPontoReferencia",
                            "enviarProdutos", "enviarTipoVeiculo",     "localizarTransportadora",
                            "enviarVeiculo",  "enviarPedido",          "enviarItensPedido",
                            "obterRotas",     "obterItensRota"};
    expected.sort();
    EXPECT_EQ(names, expected);
}

TEST_P(DemoData, VehiclesHaveEveryPlateSpellingActiveAndInactive) {
    generate();
    // Samples are "ABC-1234", "ABC 1234" and "ABC1D23". The fourth character is a hyphen, a space
    // or a digit, so a plate can match one pattern at most.
    const QRegularExpression spellings[] = {
        QRegularExpression(QStringLiteral("^[A-Z]{3}-[0-9]{4}$")),
        QRegularExpression(QStringLiteral("^[A-Z]{3} [0-9]{4}$")),
        QRegularExpression(QStringLiteral("^[A-Z]{3}[0-9][A-Z][0-9]{2}$"))};
    QSet<int> spelled;
    QSet<QString> situations;
    QSqlQuery query(db());
    ASSERT_TRUE(query.exec(QStringLiteral("SELECT NUMERO_PLACA, ATIVO_INATIVO FROM ZORVA_FRO.EQUIPAMENTO")));
    while (query.next()) {
        const QString plate = query.value(0).toString();
        // Stays -1 for a plate in none of the spellings, which fails the check below and names the
        // plate.
        int matched = -1;
        for (int i = 0; i < 3; ++i) {
            // No break is needed, as no later pattern can match the same plate.
            if (spellings[i].match(plate).hasMatch())
                matched = i;
        }
        EXPECT_GE(matched, 0) << plate.toStdString();
        spelled.insert(matched);
        situations.insert(query.value(1).toString());
    }
    // Asks for the three indexes by name, so a -1 from an unmatched plate does not disturb this
    // check.
    EXPECT_TRUE(spelled.contains(0) && spelled.contains(1) && spelled.contains(2));
    // Equality of the sets requires both states and rules out a third; a null would show up as an
    // empty string.
    EXPECT_EQ(situations, QSet<QString>({QStringLiteral("A"), QStringLiteral("I")}));
}

// The order lists and the remittance divide the quantity of an item that is not sold by unit by the
// item's average weight, else by its product's net weight (the remittance also for items shipped in mode
// "B" or in none): an item with neither makes them fail.
TEST_P(DemoData, NoItemLeavesTheVolumeDivisionWithoutAWeight) {
    generate();
    // A missing unit is replaced by a space because a comparison with null would silently leave
    // the item out. COALESCE skips only nulls, so an average weight of 0 is counted even if the
    // product has a net weight of 12.5: the division would use the 0. The left join keeps items
    // whose product is not found.
    EXPECT_EQ(count(QStringLiteral("ZORVA_VEN.ITEM_PEDIDO I LEFT JOIN ZORVA_VEN.PRODUTO PR ON "
                                   "PR.SEQUENCIAL_PRODUTO = I.SEQUENCIAL_PRODUTO "
                                   "WHERE COALESCE(I.TIPO_UNIDADE_MEDIDA, ' ') <> 'U' "
                                   "AND COALESCE(I.PESO_MEDIO_ESTOQUE, PR.PESO_LIQUIDO, 0) = 0")),
              0);
    // The neighbouring case is there: such items carry their own average weight.
    EXPECT_GT(count(QStringLiteral(
                  "ZORVA_VEN.ITEM_PEDIDO I JOIN ZORVA_VEN.PRODUTO PR ON PR.SEQUENCIAL_PRODUTO = "
                  "I.SEQUENCIAL_PRODUTO "
                  "WHERE I.EXPEDIDO = 0 AND I.TIPO_UNIDADE_MEDIDA = 'K' AND PR.PESO_LIQUIDO IS NULL")),
              0);
}

TEST_P(DemoData, DataHasEveryCaseTheScreensTellApart) {
    generate();
    // Each entry is a name for the failure message and the text after FROM; at least one row must
    // match. Null and 0 are separate cases for weights, shipped quantities and delivery locations,
    // because a query treats them differently. In the LIKE patterns an underscore stands for
    // exactly one character, so the punctuation must be in its place.
    const std::pair<const char*, const char*> cases[] = {
        {"pending order", "ZORVA_VEN.PEDIDO WHERE SITUACAO = 'P'"},
        {"approved order", "ZORVA_VEN.PEDIDO WHERE SITUACAO = 'A'"},
        {"billed order", "ZORVA_VEN.PEDIDO WHERE SITUACAO = 'F' AND DATA_FATURAMENTO IS NOT NULL"},
        {"cancelled order", "ZORVA_VEN.PEDIDO WHERE SITUACAO = 'C'"},
        {"rejected order", "ZORVA_VEN.PEDIDO WHERE SITUACAO = 'R'"},
        {"open order", "ZORVA_VEN.PEDIDO WHERE FECHADO = 0"},
        {"registry not checked", "ZORVA_VEN.PEDIDO WHERE SITUACAO_SINTEGRA IS NULL"},
        {"registry enabled", "ZORVA_VEN.PEDIDO WHERE SITUACAO_SINTEGRA = 'H'"},
        {"registry normal", "ZORVA_VEN.PEDIDO WHERE SITUACAO_SINTEGRA = 'N'"},
        {"registry blocked", "ZORVA_VEN.PEDIDO WHERE SITUACAO_SINTEGRA = 'B'"},
        {"remittance customer", "ZORVA_VEN.PEDIDO WHERE CODIGO_CLIENTE_REMESSA IS NOT NULL"},
        {"delivery location", "ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_LOCAL_ENTREGA > 0"},
        {"delivery location 0", "ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_LOCAL_ENTREGA = 0"},
        {"no delivery location", "ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_LOCAL_ENTREGA IS NULL"},
        {"service window", "ZORVA_VEN.PEDIDO WHERE HORA_INICIAL IS NOT NULL AND HORA_FINAL IS NOT NULL"},
        {"window start only", "ZORVA_VEN.PEDIDO WHERE HORA_INICIAL IS NOT NULL AND HORA_FINAL IS NULL"},
        {"note", "ZORVA_VEN.PEDIDO WHERE OBSERVACAO IS NOT NULL"},
        {"no delivery date", "ZORVA_VEN.PEDIDO WHERE DATA_ENTREGA IS NULL"},
        {"sent order", "ZORVA_VEN.PEDIDO_INTEGRACAO WHERE SITUACAO_INTEGRACAO = 'E'"},
        {"sent then cancelled", "ZORVA_VEN.PEDIDO_INTEGRACAO I JOIN ZORVA_VEN.PEDIDO P "
                                "ON P.SEQUENCIAL_PEDIDO = I.SEQUENCIAL_PEDIDO WHERE P.SITUACAO = 'C'"},
        {"every item labelled", "ZORVA_VEN.PEDIDO P WHERE NOT EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO I "
                                "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.ROTULO IS NULL)"},
        {"some items labelled",
         "ZORVA_VEN.PEDIDO P WHERE EXISTS (SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO I "
         "WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO AND I.ROTULO IS NULL) AND EXISTS "
         "(SELECT 1 FROM ZORVA_VEN.ITEM_PEDIDO I WHERE I.SEQUENCIAL_PEDIDO = P.SEQUENCIAL_PEDIDO "
         "AND I.ROTULO IS NOT NULL)"},
        {"shipped by weight, weight given",
         "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_PESO > 0"},
        {"shipped, no weight", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_PESO IS NULL"},
        {"shipped, weight 0", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_PESO = 0"},
        {"shipped, no shipped quantity",
         "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_EXPEDIDO IS NULL"},
        {"shipped, shipped quantity 0",
         "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND QUANTIDADE_EXPEDIDO = 0"},
        {"unshipped by unit without quantity",
         "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 0 AND TIPO_UNIDADE_MEDIDA = 'U' AND QUANTIDADE IS NULL"},
        {"unshipped by weight", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 0 AND TIPO_UNIDADE_MEDIDA = 'K'"},
        {"by weight below the average weight",
         "ZORVA_VEN.ITEM_PEDIDO WHERE TIPO_UNIDADE_MEDIDA = 'K' AND QUANTIDADE < PESO_MEDIO_ESTOQUE"},
        {"no average weight", "ZORVA_VEN.ITEM_PEDIDO WHERE PESO_MEDIO_ESTOQUE IS NULL"},
        {"shipping mode B", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND MODO_EMBARQUE = 'B'"},
        {"shipping mode other", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND MODO_EMBARQUE <> 'B'"},
        {"no shipping mode", "ZORVA_VEN.ITEM_PEDIDO WHERE EXPEDIDO = 1 AND MODO_EMBARQUE IS NULL"},
        {"weight unit KG", "ZORVA_VEN.PRODUTO WHERE CODIGO_UNIDADE_PESO = 'KG'"},
        {"unit KG only",
         "ZORVA_VEN.PRODUTO WHERE CODIGO_UNIDADE_PESO IS NULL AND CODIGO_UNIDADE_MEDIDA = 'KG'"},
        {"unit UN", "ZORVA_VEN.PRODUTO WHERE CODIGO_UNIDADE_PESO IS NULL AND CODIGO_UNIDADE_MEDIDA = 'UN'"},
        {"unit CX", "ZORVA_VEN.PRODUTO WHERE CODIGO_UNIDADE_PESO IS NULL AND CODIGO_UNIDADE_MEDIDA = 'CX'"},
        {"no net weight", "ZORVA_VEN.PRODUTO WHERE PESO_LIQUIDO IS NULL"},
        {"class CCO", "ZORVA_VEN.PRODUTO WHERE TIPO_CLASSIFICACAO = 'CCO'"},
        {"inactive group", "ZORVA_MAT.GRUPO WHERE ATIVO = 0"},
        {"category consults", "ZORVA_VEN.CATEGORIA_PEDIDO WHERE CONSULTA_SIT_CLIENTE_SEFAZ = 1"},
        {"category does not", "ZORVA_VEN.CATEGORIA_PEDIDO WHERE CONSULTA_SIT_CLIENTE_SEFAZ = 0"},
        {"category silent", "ZORVA_VEN.CATEGORIA_PEDIDO WHERE CONSULTA_SIT_CLIENTE_SEFAZ IS NULL"},
        {"no house number", "ZORVA_FIN.CLIENTE WHERE NUMERO IS NULL"},
        {"street over 50 characters", "ZORVA_FIN.CLIENTE WHERE LENGTH(ENDERECO) > 50"},
        {"accented name", "ZORVA_FIN.CLIENTE WHERE RAZAO_SOCIAL LIKE '%ã%' OR RAZAO_SOCIAL LIKE '%ç%'"},
        {"abroad", "ZORVA_FIN.CLIENTE C JOIN ZORVA_MAT.ESTADO E ON E.UF = C.UF WHERE C.UF = 'EX'"},
        {"company", "ZORVA_FIN.CLIENTE WHERE TIPO_PESSOA = 'J' AND CGC LIKE '__.___.___/____-__'"},
        {"person", "ZORVA_FIN.CLIENTE WHERE TIPO_PESSOA = 'F' AND CGC LIKE '___.___.___-__'"},
        {"postal code with punctuation", "ZORVA_FIN.CLIENTE WHERE CEP LIKE '%-%'"},
        {"several delivery locations",
         "(SELECT CODIGO_CLIENTE FROM ZORVA_FIN.LOCAL_ENTREGA GROUP BY CODIGO_CLIENTE "
         "HAVING COUNT(*) > 1) L"},
        {"entity telephone", "ZORVA_FIN.CLIENTE C JOIN ZORVA_VEN.ENTIDADE E ON E.ID_ENTIDADE = C.ID_ENTIDADE "
                             "WHERE E.TELEFONE IS NOT NULL"},
        {"city by IBGE code", "ZORVA_FIN.CIDADE WHERE CODIGO_MUNICIPIO_IBGE = '5103403' AND UF = 'MT'"},
        {"carrier owner", "ZORVA_FRO.PROPRIETARIO P JOIN ZORVA_VEN.ENTIDADE E ON E.CPF_CNPJ = P.CNPJ_CPF "
                          "JOIN ZORVA_VEN.TRANSPORTADORA T ON T.ID_ENTIDADE = E.ID_ENTIDADE"},
        {"error wording", "ZORVA.MENSAGEM_ERRO"},
        {"configuration", "ZORVA.CONFIG_ZORVA"},
    };
    // Two of the patterns contain accented letters, so the texts must be read as UTF-8. Read as
    // Latin-1, each such letter would become two characters and match no name.
    for (const auto& [what, fromWhere] : cases)
        EXPECT_GT(count(QString::fromUtf8(fromWhere)), 0) << what;
}

// The library draws the keys of sent orders from its sequence; the demo's own keys must not collide.
TEST_P(DemoData, TheLibrarysNextSentOrderKeyIsFree) {
    generate();
    const qint64 last =
        host()
            .exec(QStringLiteral("SELECT MAX(ID_PEDIDO_INTEGRACAO) FROM ZORVA_VEN.PEDIDO_INTEGRACAO"))
            .toLongLong();
    // MAX over an empty table is null, which converts to 0. Stopping here keeps the next check
    // from passing on a table without sent orders.
    ASSERT_GT(last, 0);
    // The exact successor is expected, so the sequence must neither lag behind the generated keys
    // nor skip ahead of them.
    EXPECT_EQ(ProximoSequencial(QStringLiteral("ZORVA_VEN.SQ_PEDIDO_INTEGRACAO")), last + 1);
}

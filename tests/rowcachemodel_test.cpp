/*
 * Checks the model that holds a query's rows in memory for a grid: value types, current row and
 * key lookup, the mark column, local edits, and what is left after a close or a failed open. The
 * fixture stores four orders of two companies, and openOrders runs a query for one company and
 * hands over the open model. New SQL or parameters take effect at the next open, which also resets
 * the marks. Every test runs on both database backends, so expectations must hold for PostgreSQL
 * and SQLite alike.
 */
#include "errors.h"
#include "griddisplay.h"
#include "gridtestorders.h"
#include "librarydatabase.h"
#include "rowcachemodel.h"
#include "sqlquery.h"
#include "testhelpers.h"

namespace {

// Shared by the inserted orders and the expected values; the time of day is there so that a
// backend that kept only the date would fail.
const QDateTime issued(QDate(2024, 3, 5), QTime(14, 30, 0));

// Reads the marks through the ordinary column lookup, one number per row in row order, so {1, 0,
// 0} means that only the first row is marked.
QList<int> marks(const RowCacheModel& rows) {
    QList<int> result;
    for (int row = 0; row < rows.rowCount(); ++row)
        result.append(rows.value(row, RowCacheModel::selectionColumnName()).toInt());
    return result;
}

} // namespace

class RowCache : public LibraryDatabaseTest {
protected:
    void SetUp() override {
        LibraryDatabaseTest::SetUp();
        // A skip or a fatal failure in the base SetUp only returns from that function, so without
        // this check the insert would run with no usable database.
        if (IsSkipped() || HasFatalFailure())
            return;
        // Company 1 has three orders and company 2 has one, so a lost company filter shows in the
        // row count. Order 1002 has neither value nor note, which gives the null cells.
        insertOrders(
            module().Database1,
            {{1001, 1, QStringLiteral("P"), 1234.5, issued, QStringLiteral("São João, entrega às 8h")},
             {1002, 1, QStringLiteral("C"), QVariant(), issued.addDays(1), QVariant()},
             {1003, 1, QStringLiteral("P"), 0.25, issued.addDays(2), QStringLiteral("Norte")},
             {2001, 2, QStringLiteral("A"), 10, issued, QStringLiteral("Outra empresa")}});
    }

    // The parameter is set after the SQL and before open, which runs the query. The caller owns
    // the model, and the connection it uses belongs to the module. A custom query must keep the
    // CODIGO_EMPRESA parameter.
    std::unique_ptr<RowCacheModel> openOrders(int company, const QString& sql = ordersSql()) {
        auto rows = std::make_unique<RowCacheModel>(module().Database1);
        rows->setSql(sql);
        rows->setParam(QStringLiteral("CODIGO_EMPRESA"), company);
        rows->open();
        return rows;
    }
};
INSTANTIATE_FOR_BOTH_BACKENDS(RowCache);

TEST_P(RowCache, ValuesKeepTheirNativeTypes) {
    const auto rows = openOrders(1);
    ASSERT_EQ(rows->rowCount(), 3);
    // PostgreSQL names the columns in lower case, SQLite as written; lookups ignore case.
    EXPECT_EQ(rows->columnIndex(QStringLiteral("sequencial_pedido")), 0);
    EXPECT_EQ(rows->columnIndex(QStringLiteral("Observacao")), 5);

    // Each entry gives the row, the column, the expected kind and the expected value. Rows count
    // from 0 in query order, so row 1 is order 1002 with its nulls.
    const struct {
        int row;
        const char* column;
        ValueKind kind;
        QVariant value;
    } cells[] = {
        {0, "SEQUENCIAL_PEDIDO", ValueKind::Number, 1001},
        {0, "VALOR", ValueKind::Number, 1234.5},
        {2, "VALOR", ValueKind::Number, 0.25},
        {1, "VALOR", ValueKind::Null, QVariant()},
        {0, "DATA_EMISSAO", ValueKind::Date, issued},
        {2, "DATA_EMISSAO", ValueKind::Date, issued.addDays(2)},
        {0, "DATA_ENTREGA", ValueKind::Null, QVariant()},
        {0, "OBSERVACAO", ValueKind::Text, QStringLiteral("São João, entrega às 8h")},
        {1, "OBSERVACAO", ValueKind::Null, QVariant()},
        {1, "SITUACAO", ValueKind::Text, QStringLiteral("C")},
    };
    for (const auto& cell : cells) {
        const QVariant value = rows->value(cell.row, QString::fromLatin1(cell.column));
        EXPECT_EQ(valueKind(value), cell.kind)
            << cell.column << " row " << cell.row << " " << value.typeName();
        // Numbers are compared as double because the backends may deliver different numeric types
        // for the same column; the kind check above has already shown that the value is a number.
        // A null needs no more than its kind.
        if (cell.kind == ValueKind::Number) {
            EXPECT_DOUBLE_EQ(value.toDouble(), cell.value.toDouble()) << cell.column;
        } else if (cell.kind != ValueKind::Null) {
            EXPECT_EQ(value, cell.value) << cell.column;
        }
    }
    // An unknown column raises an error that names it, so a misspelt name cannot pass for a null
    // value.
    EXPECT_EQ(errorText([&] { rows->value(0, QStringLiteral("NAO_EXISTE")); }),
              QStringLiteral("Campo NAO_EXISTE não encontrado"));
}

TEST_P(RowCache, RowsComeInQueryOrderWithTheFirstCurrentAndAKey) {
    const auto rows = openOrders(1);
    QList<qint64> orders;
    for (int row = 0; row < rows->rowCount(); ++row)
        orders.append(rows->rowValues(row).value(QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong());
    // Order 2001 belongs to the other company and must not appear.
    EXPECT_EQ(orders, (QList<qint64>{1001, 1002, 1003}));
    EXPECT_EQ(rows->currentRow(), 0);

    rows->setKeyColumn(QStringLiteral("SEQUENCIAL_PEDIDO"));
    // The result is a row number, not the key: 1003 is the third row, hence 2. Key 2001 exists in
    // the table but not among these rows, hence -1.
    EXPECT_EQ(rows->findKey(qint64(1003)), 2);
    EXPECT_EQ(rows->findKey(qint64(2001)), -1);

    QList<int> moves;
    QObject::connect(rows.get(), &RowCacheModel::currentRowChanged, [&](int row) { moves.append(row); });
    rows->setCurrentRow(2);
    rows->setCurrentRow(7); // beyond the rows: ignored
    EXPECT_EQ(rows->currentRow(), 2);
    // One signal for two calls: the move to row 2 is announced, the ignored move to row 7 is not.
    EXPECT_EQ(moves, QList<int>{2});
}

TEST_P(RowCache, ReopeningDropsTheMarksAndTakesTheNewParameters) {
    const auto rows = openOrders(1);
    EXPECT_EQ(marks(*rows), (QList<int>{0, 0, 0}));
    // Marks come in two ways, by a list of rows and by the check box of a single cell; together
    // they fill all three rows.
    rows->changeMarks({0, 2}, RowCacheModel::MarkChange::Mark);
    rows->setData(rows->index(1, rows->selectionColumn()), Qt::Checked, Qt::CheckStateRole);
    EXPECT_EQ(marks(*rows), (QList<int>{1, 1, 1}));

    rows->setParam(QStringLiteral("CODIGO_EMPRESA"), 2);
    rows->open();
    ASSERT_EQ(rows->rowCount(), 1);
    EXPECT_EQ(rows->value(0, QStringLiteral("SEQUENCIAL_PEDIDO")).toLongLong(), 2001);
    EXPECT_EQ(marks(*rows), QList<int>{0});

    // Going back to company 1 shows that the marks were dropped for good and not kept per order.
    rows->setParam(QStringLiteral("CODIGO_EMPRESA"), 1);
    rows->open();
    EXPECT_EQ(marks(*rows), (QList<int>{0, 0, 0}));
}

TEST_P(RowCache, TheMarkIsAColumnOfTheRowsWhetherTheQueryHasItOrNot) {
    const auto added = openOrders(1);
    EXPECT_EQ(added->columnNames().last(), QStringLiteral("SELECIONADO"));
    // This query brings its own SELECIONADO with the value 1. The model must use that column
    // instead of adding a second, and still start with 0.
    const auto own =
        openOrders(1, QStringLiteral("SELECT SEQUENCIAL_PEDIDO, 1 AS SELECIONADO FROM ZORVA_VEN.PEDIDO "
                                     "WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    EXPECT_EQ(own->columnCount(), 2);
    EXPECT_EQ(own->selectionColumn(), 1);
    EXPECT_EQ(marks(*own), (QList<int>{0, 0, 0})) << "every open starts unmarked";

    for (RowCacheModel* rows : {added.get(), own.get()}) {
        const QModelIndex mark = rows->index(1, rows->selectionColumn());
        EXPECT_TRUE(rows->flags(mark).testFlag(Qt::ItemIsUserCheckable));
        EXPECT_EQ(rows->data(mark, Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        EXPECT_TRUE(rows->setData(mark, Qt::Checked, Qt::CheckStateRole));
        EXPECT_EQ(rows->value(1, QStringLiteral("selecionado")).toInt(), 1);
        EXPECT_EQ(rows->data(mark, Qt::CheckStateRole).toInt(), int(Qt::Checked));
        // Row 1 was just marked and row 0 was not, so inverting both turns 0, 1 into 1, 0.
        rows->changeMarks({0, 1}, RowCacheModel::MarkChange::Invert);
        EXPECT_EQ(marks(*rows).mid(0, 2), (QList<int>{1, 0}));
    }
}

TEST_P(RowCache, LocalEditsStayInTheCopyAndOnlyOnEditableColumns) {
    const auto rows = openOrders(1);
    // Given in lower case on purpose: the editable columns are matched without regard to case,
    // like the lookups.
    rows->setEditableColumns({QStringLiteral("observacao")});
    const QModelIndex note = rows->index(0, rows->columnIndex(QStringLiteral("OBSERVACAO")));
    const QModelIndex value = rows->index(0, rows->columnIndex(QStringLiteral("VALOR")));
    EXPECT_TRUE(rows->flags(note).testFlag(Qt::ItemIsEditable));
    EXPECT_FALSE(rows->flags(value).testFlag(Qt::ItemIsEditable));
    EXPECT_TRUE(rows->setData(note, QStringLiteral("Região Sul"), Qt::EditRole));
    // A refused edit returns false and leaves the cell alone; the value is still 1234.5 below.
    EXPECT_FALSE(rows->setData(value, 99.0, Qt::EditRole));

    EXPECT_EQ(rows->value(0, QStringLiteral("OBSERVACAO")), QStringLiteral("Região Sul"));
    EXPECT_DOUBLE_EQ(rows->value(0, QStringLiteral("VALOR")).toDouble(), 1234.5);
    // Asks the database through another path than the model, to show that the accepted edit was
    // never written to the table.
    EXPECT_EQ(
        host().exec(QStringLiteral("SELECT OBSERVACAO FROM ZORVA_VEN.PEDIDO WHERE SEQUENCIAL_PEDIDO = 1001")),
        QStringLiteral("São João, entrega às 8h"));
}

TEST_P(RowCache, ClosingTheConnectionClosesTheRows) {
    const auto rows = openOrders(1);
    {
        // A model freed before the connection closes must not be called back.
        const auto freed = openOrders(1);
    }
    // The model is not told directly; closing its connection must reach it and drop the rows and
    // the current row.
    module().Database1.close();
    EXPECT_FALSE(rows->isOpen());
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(rows->currentRow(), -1);
}

TEST_P(RowCache, AFailedOpenLeavesTheRowsClosed) {
    const auto rows = openOrders(1);
    // The model is already open with three rows, so the checks below also show that a failed open
    // leaves none of the earlier rows or columns behind.
    rows->setSql(
        QStringLiteral("SELECT NAO_EXISTE FROM ZORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA"));
    EXPECT_THROW(rows->open(), DatabaseError);
    EXPECT_FALSE(rows->isOpen());
    EXPECT_EQ(rows->rowCount(), 0);
    EXPECT_EQ(rows->columnCount(), 0);
}

TEST_P(RowCache, AFailedOpenIsExplainedWhenTheStatementCanTell) {
    const QString failing =
        QStringLiteral("SELECT NAO_EXISTE FROM ZORVA_VEN.PEDIDO WHERE CODIGO_EMPRESA = :CODIGO_EMPRESA");
    enum class Explanation { Raised, None, ItsOwnQueryFails };
    QList<QVariantMap> seen;
    const auto explaining = [&](Explanation explanation) {
        // The choice is captured by value because the parameter of the outer lambda is gone by the
        // time the model calls this one; seen is captured by reference so that every call is
        // counted in the same list.
        return [&seen, explanation](TDatabase& database, const QVariantMap& params) {
            seen.append(params);
            if (explanation == Explanation::Raised)
                throw Error(QStringLiteral("Explicado"));
            if (explanation == Explanation::ItsOwnQueryFails)
                SqlQuery(database).exec(QStringLiteral("SELECT 1 FROM ZORVA_VEN.TABELA_QUE_NAO_EXISTE"));
        };
    };
    RowCacheModel rows(module().Database1);
    rows.setParam(QStringLiteral("CODIGO_EMPRESA"), 1);

    // A statement that reads is never explained.
    rows.setSql(ListQuery{ordersSql(), explaining(Explanation::Raised)});
    rows.open();
    EXPECT_EQ(rows.rowCount(), 3);
    EXPECT_TRUE(seen.isEmpty());

    rows.setSql(ListQuery{failing, explaining(Explanation::Raised)});
    try {
        // DatabaseError is caught before Error, so that a driver error that got through is told
        // apart from the explanation that should replace it.
        rows.open();
        ADD_FAILURE() << "the open did not fail";
    } catch (const DatabaseError&) {
        ADD_FAILURE() << "the driver's error was not replaced";
    } catch (const Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Explicado"));
    }
    EXPECT_FALSE(rows.isOpen());
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.front().value(QStringLiteral("CODIGO_EMPRESA")).toInt(), 1);

    // An explanation that has nothing to say, or cannot tell, lets the driver's error through; plain text has
    // none.
    for (const Explanation explanation : {Explanation::None, Explanation::ItsOwnQueryFails}) {
        rows.setSql(ListQuery{failing, explaining(explanation)});
        try {
            rows.open();
            ADD_FAILURE() << "the open did not fail";
        } catch (const DatabaseError& error) {
            // The missing table's name also contains NAO_EXISTE, so this check alone would accept
            // the error of the explanation's own query. The next one rules that out. Case is
            // ignored because PostgreSQL folds unquoted names to lower case.
            EXPECT_TRUE(error.message().contains(QStringLiteral("NAO_EXISTE"), Qt::CaseInsensitive));
            EXPECT_FALSE(
                error.message().contains(QStringLiteral("TABELA_QUE_NAO_EXISTE"), Qt::CaseInsensitive));
        }
    }
    // One call from the raised explanation and one from each of the two in the loop. The plain
    // text below adds none, so the count stays at 3.
    EXPECT_EQ(seen.size(), 3);
    rows.setSql(failing);
    EXPECT_THROW(rows.open(), DatabaseError);
    EXPECT_EQ(seen.size(), 3);
}

#include "errors.h"
#include "testhelpers.h"
#include "workbook.h"
#include "workbookreader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

struct Format {
    const char* name;
    const char* extension;
    std::function<std::unique_ptr<Workbook>()> make;
    int maxRows;
    int maxColumns;
};

std::string formatName(const testing::TestParamInfo<Format>& info) {
    return info.param.name;
}

void PrintTo(const Format& format, std::ostream* out) {
    *out << format.name;
}

const QDateTime issued(QDate(2024, 3, 5), QTime(0, 0));
const QDateTime delivered(QDate(2024, 12, 31), QTime(14, 30, 15));

} // namespace

class WorkbookFormat : public testing::TestWithParam<Format> {
protected:
    QString path(const QString& name) const {
        return m_folder.filePath(name + QLatin1String(GetParam().extension));
    }
    QTemporaryDir m_folder;
};

INSTANTIATE_TEST_SUITE_P(Formats, WorkbookFormat,
                         testing::Values(Format{"xlsx", ".xlsx", newXlsxWorkbook, 1048576, 16384},
                                         Format{"xls", ".xls", newXlsWorkbook, 65536, 256}),
                         formatName);

TEST_P(WorkbookFormat, ReadersSeeTheSheetAsWritten) {
    const QString longText = QStringLiteral("Observação ").repeated(900); // spans several string records
    std::unique_ptr<Workbook> book = GetParam().make();
    book->setSheetName(QStringLiteral("Pedidos Região"));
    // Widths in characters; the files store them with the cell padding, as the spreadsheet does.
    const QList<std::pair<double, double>> widths = {{12, 12.7109375}, {26, 26.7109375}, {7.5, 8.28515625}};
    for (qsizetype column = 0; column < widths.size(); ++column)
        book->setColumnWidth(int(column), widths[column].first);
    book->writeText(0, 0, QStringLiteral("Razão Social"));
    book->writeText(0, 1, QStringLiteral("Peso"));
    book->writeText(0, 2, QStringLiteral("Emissão"));
    book->writeText(1, 0, QStringLiteral("São João — Açougue & Cia"));
    book->writeNumber(1, 1, 1234567.891, QStringLiteral("##,##0.00"));
    book->writeDate(1, 2, issued, QStringLiteral("dd/mm/yyyy"));
    book->writeText(2, 0, longText);
    book->writeNumber(2, 1, -3);
    book->writeDate(2, 2, delivered, QStringLiteral("dd/mm/yyyy hh:mm:ss"));
    book->writeText(3, 0, QStringLiteral("Razão Social")); // a repeated text
    book->writeNumber(3, 2, 0.5);
    const QString file = path(QStringLiteral("planilha"));
    book->save(file);

    const ReadWorkbook read = readWorkbook(file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    EXPECT_EQ(read.sheets, QStringList{QStringLiteral("Pedidos Região")});
    for (qsizetype column = 0; column < widths.size(); ++column)
        EXPECT_DOUBLE_EQ(read.widths.value(int(column)), widths[column].second) << "column " << column;

    const struct {
        int row;
        int column;
        ExpectedCell expected;
    } cells[] = {
        {0, 0, {"s", QStringLiteral("Razão Social"), "General"}},
        {0, 2, {"s", QStringLiteral("Emissão"), "General"}},
        {1, 0, {"s", QStringLiteral("São João — Açougue & Cia"), "General"}},
        {1, 1, {"n", 1234567.891, "##,##0.00"}},
        {1, 2, {"d", issued, "dd/mm/yyyy"}},
        {2, 0, {"s", longText, "General"}},
        {2, 1, {"n", -3.0, "General"}},
        {2, 2, {"d", delivered, "dd/mm/yyyy hh:mm:ss"}},
        {3, 0, {"s", QStringLiteral("Razão Social"), "General"}},
        {3, 1, {"", QVariant(), ""}},
        {3, 2, {"n", 0.5, "General"}},
    };
    for (const auto& item : cells)
        EXPECT_TRUE(cellIs(read.cell(item.row, item.column), item.expected))
            << "cell " << item.row << "," << item.column;
}

TEST_P(WorkbookFormat, HoldsSixtyFiveThousandRows) {
    constexpr int rows = 65000;
    std::unique_ptr<Workbook> book = GetParam().make();
    const QStringList titles = {QStringLiteral("Pedido"), QStringLiteral("Cliente"),
                                QStringLiteral("Cidade"), QStringLiteral("Emissão"),
                                QStringLiteral("Peso"),   QStringLiteral("Volumes"),
                                QStringLiteral("Valor"),  QStringLiteral("Observação")};
    for (qsizetype column = 0; column < titles.size(); ++column)
        book->writeText(0, int(column), titles[column]);
    const auto client = [](int row) { return QStringLiteral("Cliente Ñandú Ção %1").arg(row); };
    for (int row = 1; row <= rows; ++row) {
        book->writeNumber(row, 0, row);
        book->writeText(row, 1, client(row));
        book->writeText(row, 2, row % 2 ? QStringLiteral("São Paulo") : QStringLiteral("Goiânia"));
        book->writeDate(row, 3, issued.addDays(row % 400), QStringLiteral("dd/mm/yyyy"));
        book->writeNumber(row, 4, row * 0.25, QStringLiteral("##,##0.00"));
        book->writeNumber(row, 5, row % 17, QStringLiteral("##,##0"));
        book->writeNumber(row, 6, row * 1.5);
        book->writeText(row, 7, QStringLiteral("Entrega no período da manhã, pedido %1").arg(row));
    }
    const QString file = path(QStringLiteral("grande"));
    book->save(file);
    if (QLatin1String(GetParam().extension) == QLatin1String(".xls")) {
        // Past about 7 MB the compound file lists its FAT sectors in DIFAT sectors: make sure this
        // file needs them.
        EXPECT_GT(QFileInfo(file).size(), 7 * 1024 * 1024);
    }

    const ReadWorkbook read = readWorkbook(file);
    ASSERT_TRUE(read.ok) << read.error.toStdString();
    ASSERT_EQ(read.rows.size(), rows + 1);
    for (qsizetype column = 0; column < titles.size(); ++column)
        EXPECT_EQ(read.cell(0, int(column)).value.toString(), titles[column]);
    int mismatches = 0;
    for (int row = 1; row <= rows && mismatches < 5; ++row) {
        const bool same = read.cell(row, 0).value == double(row) && read.cell(row, 1).value == client(row) &&
                          read.cell(row, 3).kind == QLatin1String("d") &&
                          read.cell(row, 3).value.toDateTime() == issued.addDays(row % 400) &&
                          read.cell(row, 4).value == row * 0.25 && read.cell(row, 6).value == row * 1.5 &&
                          read.cell(row, 7).value.toString().endsWith(QString::number(row));
        if (!same) {
            ++mismatches;
            ADD_FAILURE() << "row " << row << " differs";
        }
    }
}

TEST_P(WorkbookFormat, RefusesWhatTheFileCannotHold) {
    const Format& format = GetParam();
    const QString limits = QStringLiteral("A planilha comporta no máximo %1 linhas e %2 colunas")
                               .arg(format.maxRows)
                               .arg(format.maxColumns);
    const struct {
        const char* what;
        std::function<void(Workbook&)> write;
        QString error;
    } cases[] = {
        {"row past the last", [&](Workbook& book) { book.writeNumber(format.maxRows, 0, 1); },
         limits + QStringLiteral(" (linha %1, coluna 1).").arg(format.maxRows + 1)},
        {"column past the last",
         [&](Workbook& book) { book.writeText(0, format.maxColumns, QStringLiteral("x")); },
         limits + QStringLiteral(" (linha 1, coluna %1).").arg(format.maxColumns + 1)},
        {"negative row", [](Workbook& book) { book.writeNumber(-1, 0, 1); },
         limits + QStringLiteral(" (linha 0, coluna 1).")},
        {"text longer than a cell holds", [](Workbook& book) { book.writeText(4, 2, QString(32768, u'x')); },
         QStringLiteral("Texto com mais de 32767 caracteres na linha 5, coluna 3.")},
        {"not a number", [](Workbook& book) { book.writeNumber(1, 1, std::nan("")); },
         QStringLiteral("Número inválido na linha 2, coluna 2.")},
        {"invalid date",
         [](Workbook& book) { book.writeDate(1, 1, QDateTime(), QStringLiteral("dd/mm/yyyy")); },
         QStringLiteral("Data inválida na linha 2, coluna 2.")},
        {"sheet name too long", [](Workbook& book) { book.setSheetName(QString(32, u'a')); },
         QStringLiteral("Nome de planilha inválido: \"%1\". Use até 31 caracteres, sem [ ] : * ? / \\.")
             .arg(QString(32, u'a'))},
        {"sheet name with a slash", [](Workbook& book) { book.setSheetName(QStringLiteral("Pedidos/2024")); },
         QStringLiteral(
             "Nome de planilha inválido: \"Pedidos/2024\". Use até 31 caracteres, sem [ ] : * ? / \\.")},
    };
    for (const auto& item : cases) {
        std::unique_ptr<Workbook> book = format.make();
        EXPECT_EQ(errorText([&] { item.write(*book); }), item.error) << item.what;
    }
    // The format's last cell is accepted.
    const std::unique_ptr<Workbook> book = format.make();
    book->writeNumber(format.maxRows - 1, format.maxColumns - 1, 7);
    book->save(path(QStringLiteral("limite")));
}

TEST_P(WorkbookFormat, AFailedSaveLeavesNoHalfFileAndKeepsTheOldOne) {
    std::unique_ptr<Workbook> book = GetParam().make();
    book->writeText(0, 0, QStringLiteral("novo"));

    // A folder under the chosen name: writing succeeds, putting it in place fails.
    const QString folderName = path(QStringLiteral("pasta"));
    ASSERT_TRUE(QDir().mkpath(folderName + QStringLiteral("/dentro")));
    EXPECT_TRUE(errorText([&] { book->save(folderName); })
                    .startsWith(QStringLiteral("Não foi possível gravar o arquivo %1: ")
                                    .arg(QDir::toNativeSeparators(folderName))));
    EXPECT_TRUE(QFileInfo(folderName + QStringLiteral("/dentro")).isDir());

    const QString missingFolder =
        m_folder.filePath(QStringLiteral("nao-existe/planilha") + QLatin1String(GetParam().extension));
    EXPECT_TRUE(errorText([&] {
                    book->save(missingFolder);
                }).startsWith(QStringLiteral("Não foi possível criar o arquivo ")));

    EXPECT_EQ(QDir(m_folder.path()).entryList(QDir::Files | QDir::Hidden), QStringList())
        << "no temporary file is left behind";

    // Replacing a file keeps its permissions and puts the whole new workbook in its place.
    const QString existing = path(QStringLiteral("existente"));
    {
        QFile old(existing);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("antigo");
    }
    const QFile::Permissions permissions = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup;
    QFile::setPermissions(existing, permissions);
    book->save(existing);
    EXPECT_EQ(QFile::permissions(existing) & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup),
              QFile::ReadGroup);
    EXPECT_NE(contentOf(existing), QByteArray("antigo"));
    EXPECT_EQ(readWorkbook(existing).cell(0, 0).value.toString(), QStringLiteral("novo"));
}

#include "xlsxworkbook.h"

#include "errors.h"

#include <QFile>
#include <xlsxwriter.h>

namespace {

void check(lxw_error result) {
    if (result != LXW_NO_ERROR)
        throw Error(QString::fromUtf8(lxw_strerror(result)));
}

} // namespace

XlsxWorkbook::XlsxWorkbook() : Workbook(1048576, 16384) {}

void XlsxWorkbook::writeFile(const QString& path) const {
    // Rows go out in order, so libxlsxwriter can stream them instead of holding a second copy.
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    std::unique_ptr<lxw_workbook, decltype(&lxw_workbook_free)> book(
        workbook_new_opt(QFile::encodeName(path).constData(), &options), &lxw_workbook_free);
    if (!book)
        throw Error(QStringLiteral("a biblioteca de planilhas não abriu o arquivo."));
    lxw_worksheet* sheet = workbook_add_worksheet(book.get(), sheetName().toUtf8().constData());
    if (!sheet)
        throw Error(QStringLiteral("nome de planilha recusado: %1").arg(sheetName()));

    std::vector<lxw_format*> formats{nullptr};
    for (qsizetype i = 1; i < this->formats().size(); ++i) {
        lxw_format* format = workbook_add_format(book.get());
        format_set_num_format(format, this->formats()[i].toUtf8().constData());
        formats.push_back(format);
    }
    for (const auto& [column, width] : columnWidths())
        check(worksheet_set_column(sheet, lxw_col_t(column), lxw_col_t(column), width, nullptr));

    const QStringList& texts = strings();
    std::vector<QByteArray> utf8(size_t(texts.size()));
    for (qsizetype i = 0; i < texts.size(); ++i)
        utf8[size_t(i)] = texts[i].toUtf8();
    for (size_t row = 0; row < rows().size(); ++row) {
        for (const Cell& cell : rows()[row]) {
            const auto column = lxw_col_t(cell.column);
            if (cell.text)
                check(worksheet_write_string(sheet, lxw_row_t(row), column,
                                             utf8[size_t(cell.value)].constData(), nullptr));
            else
                check(worksheet_write_number(sheet, lxw_row_t(row), column, cell.value,
                                             formats[size_t(cell.format)]));
        }
    }
    check(workbook_close(book.release()));
}

std::unique_ptr<Workbook> newXlsxWorkbook() {
    return std::make_unique<XlsxWorkbook>();
}

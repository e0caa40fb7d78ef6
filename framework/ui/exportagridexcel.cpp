/*
 * Copies what a grid shows into a new workbook and saves it under the name the operator picks.
 * ExportaGridExcel settles the path, the replacement question and the format first, then writeGrid
 * fills the sheet from the grid's visible columns and rows, and save comes last. An unsupported
 * extension therefore fails before anything is written.
 */
#include "exportagridexcel.h"

#include "dialogs.h"
#include "errors.h"
#include "griddisplay.h"
#include "gridproxymodel.h"
#include "gridview.h"
#include "workbook.h"

#include <QFileInfo>
#include <algorithm>

namespace {

// Spreadsheet format codes, not Qt ones: there mm means the month here and the minutes after hh,
// while Qt would read minutes in both places.
const QString dateFormat = QStringLiteral("dd/mm/yyyy");
const QString dateTimeFormat = QStringLiteral("dd/mm/yyyy hh:mm:ss");

// The file's name as the sheet's, within what a sheet name may hold.
QString sheetNameFor(const QString& path) {
    QString name = QFileInfo(path).completeBaseName();
    for (QChar& ch : name) {
        if (QStringLiteral("[]:*?/\\").contains(ch))
            ch = u'_';
    }
    // Cut before the apostrophes are stripped, since the cut itself can leave one at the end. A
    // name made only of apostrophes ends up empty, and the caller then sets no name.
    name.truncate(31);
    while (name.startsWith(u'\''))
        name.remove(0, 1);
    while (name.endsWith(u'\''))
        name.chop(1);
    return name;
}

// A grid column's width in pixels as spreadsheet characters (a digit 7 pixels wide, 5 of padding).
double charactersFor(int pixels) {
    // 75 pixels give (75 - 5) / 7 = 10 characters; 5 pixels or fewer give 0, and 1790 or more stop
    // at 255.
    return std::clamp((pixels - 5) / 7.0, 0.0, 255.0);
}

// The grid must already have its rows, which are dereferenced here. Number formats are collected
// by position in the visible order, the same i that the cell loop uses.
void writeGrid(Workbook& workbook, const GridView& grid) {
    const QList<int> columns = grid.visibleColumns();
    const GridProxyModel& proxy = grid.proxy();
    const RowCacheModel& rows = *grid.rows();
    QStringList numberFormats;
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const int column = columns[i];
        workbook.writeText(0, int(i), proxy.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString());
        workbook.setColumnWidth(int(i), charactersFor(grid.columnWidth(column)));
        const GridColumn* definition = proxy.definition(column);
        numberFormats.append(definition ? definition->displayFormat : QString());
    }
    int line = 1;
    for (const RowValues& row : grid.visibleRows()) {
        for (qsizetype i = 0; i < columns.size(); ++i) {
            const QVariant value = rows.value(row.row(), columns[i]);
            switch (valueKind(value)) {
            case ValueKind::Null:
                break;
            case ValueKind::Number:
                workbook.writeNumber(line, int(i), value.toDouble(), numberFormats[i]);
                break;
            case ValueKind::Date: {
                const QDateTime moment = value.toDateTime();
                // A moment at exactly midnight counts as a plain date; one second later it is
                // written with its time.
                workbook.writeDate(line, int(i), moment,
                                   moment.time() == QTime(0, 0) ? dateFormat : dateTimeFormat);
                break;
            }
            case ValueKind::Text:
                workbook.writeText(line, int(i), value.toString());
                break;
            }
        }
        ++line;
    }
}

} // namespace

void ExportaGridExcel(GridView& grid) {
    const QString path =
        dialogs().saveFileName({QStringLiteral("Exportar dados do grid"),
                                QStringLiteral("Excel XLSX (*.xlsx)|*.XLSX|Excel XLS (*.xls)|*.XLS"),
                                QStringLiteral("Null"),
                                {}});
    if (path.isEmpty())
        return;
    if (QFileInfo::exists(path) && !confirm(QStringLiteral("Arquivo já existe. Deseja substituí-lo?")))
        return;

    // Only the part after the last dot counts: "vendas.2024.xlsx" gives ".XLSX". A name without an
    // extension gives "." and ends in the error below.
    const QString extension = u'.' + QFileInfo(path).suffix().toUpper();
    std::unique_ptr<Workbook> workbook;
    if (extension == QLatin1String(".XLS"))
        workbook = newXlsWorkbook();
    else if (extension == QLatin1String(".XLSX"))
        workbook = newXlsxWorkbook();
    else
        throw Error(QStringLiteral("Extensão de arquivo não suportada!"));

    const QString sheetName = sheetNameFor(path);
    if (!sheetName.isEmpty())
        workbook->setSheetName(sheetName);
    writeGrid(*workbook, grid);
    workbook->save(path);
    showInformation(QStringLiteral("Exportação do grid concluída."));
}

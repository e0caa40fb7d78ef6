#include "workbookreader.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace {

const char* readerScript = R"(
import json, sys
path = sys.argv[1]
out = {'widths': {}, 'rows': []}

def cell_of(kind, value, fmt):
    return [kind, value, fmt]

if path.lower().endswith('.xlsx'):
    import openpyxl
    book = openpyxl.load_workbook(path)
    sheet = book.worksheets[0]
    out['sheets'] = book.sheetnames
    for dim in sheet.column_dimensions.values():
        if dim.customWidth:
            for column in range(dim.min, dim.max + 1):
                out['widths'][column - 1] = dim.width
    for row in sheet.iter_rows():
        cells = []
        for cell in row:
            if cell.value is None:
                cells.append(None)
            elif cell.is_date:
                cells.append(cell_of('d', cell.value.isoformat(timespec='milliseconds'), cell.number_format))
            elif cell.data_type == 'n':
                cells.append(cell_of('n', cell.value, cell.number_format))
            elif cell.data_type == 's':
                cells.append(cell_of('s', cell.value, cell.number_format))
            else:
                cells.append(cell_of('?' + cell.data_type, str(cell.value), cell.number_format))
        out['rows'].append(cells)
else:
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=True)
    sheet = book.sheet_by_index(0)
    out['sheets'] = book.sheet_names()
    for column, info in sheet.colinfo_map.items():
        out['widths'][column] = info.width / 256.0
    for r in range(sheet.nrows):
        cells = []
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            fmt = book.format_map[book.xf_list[cell.xf_index].format_key].format_str
            if cell.ctype in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_BLANK):
                cells.append(None)
            elif cell.ctype == xlrd.XL_CELL_DATE:
                moment = xlrd.xldate.xldate_as_datetime(cell.value, book.datemode)
                cells.append(cell_of('d', moment.isoformat(timespec='milliseconds'), fmt))
            elif cell.ctype == xlrd.XL_CELL_NUMBER:
                cells.append(cell_of('n', cell.value, fmt))
            elif cell.ctype == xlrd.XL_CELL_TEXT:
                cells.append(cell_of('s', cell.value, fmt))
            else:
                cells.append(cell_of('?' + str(cell.ctype), str(cell.value), fmt))
        out['rows'].append(cells)
sys.stdout.write(json.dumps(out))
)";

} // namespace

ReadCell ReadWorkbook::cell(int row, int column) const {
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

ReadWorkbook readWorkbook(const QString& path) {
    ReadWorkbook result;
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(readerScript), path});
    if (!python.waitForFinished(-1) || python.exitStatus() != QProcess::NormalExit ||
        python.exitCode() != 0) {
        result.error = QString::fromUtf8(python.readAllStandardError());
        return result;
    }
    QJsonParseError parseError;
    const QJsonObject document =
        QJsonDocument::fromJson(python.readAllStandardOutput(), &parseError).object();
    if (parseError.error != QJsonParseError::NoError) {
        result.error = parseError.errorString();
        return result;
    }
    for (const QJsonValue sheet : document.value(QStringLiteral("sheets")).toArray())
        result.sheets.append(sheet.toString());
    const QJsonObject widths = document.value(QStringLiteral("widths")).toObject();
    for (auto it = widths.begin(); it != widths.end(); ++it)
        result.widths.insert(it.key().toInt(), it.value().toDouble());
    for (const QJsonValue row : document.value(QStringLiteral("rows")).toArray()) {
        QList<ReadCell> cells;
        for (const QJsonValue item : row.toArray()) {
            const QJsonArray parts = item.toArray();
            ReadCell cell;
            if (!parts.isEmpty()) {
                cell.kind = parts[0].toString();
                cell.numberFormat = parts[2].toString();
                if (cell.kind == QLatin1String("d"))
                    cell.value = QDateTime::fromString(parts[1].toString(), Qt::ISODateWithMs);
                else
                    cell.value = parts[1].toVariant();
            }
            cells.append(cell);
        }
        result.rows.append(cells);
    }
    result.ok = true;
    return result;
}

testing::AssertionResult cellIs(const ReadCell& cell, const ExpectedCell& expected) {
    const QString kind = QString::fromLatin1(expected.kind);
    if (cell.kind != kind)
        return testing::AssertionFailure()
               << "kind " << cell.kind.toStdString() << ", expected " << expected.kind;
    if (kind.isEmpty())
        return testing::AssertionSuccess();
    if (cell.numberFormat != QString::fromLatin1(expected.format))
        return testing::AssertionFailure()
               << "format " << cell.numberFormat.toStdString() << ", expected " << expected.format;
    const bool same = expected.value.metaType().id() == QMetaType::QDateTime
                          ? qAbs(cell.value.toDateTime().msecsTo(expected.value.toDateTime())) <= 1
                          : cell.value == expected.value;
    if (!same)
        return testing::AssertionFailure()
               << "value " << cell.value.toString().left(80).toStdString() << ", expected "
               << expected.value.toString().left(80).toStdString();
    return testing::AssertionSuccess();
}

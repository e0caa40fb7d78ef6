#include "xlsworkbook.h"

#include "biffstream.h"
#include "compoundfile.h"

#include <cmath>

using namespace Biff;

namespace {

enum Record : quint16 {
    Bof = 0x0809,
    Eof = 0x000A,
    CodePage = 0x0042,
    Window1 = 0x003D,
    DateMode = 0x0022,
    Font = 0x0031,
    Format = 0x041E,
    Xf = 0x00E0,
    Style = 0x0293,
    BoundSheet = 0x0085,
    Index = 0x020B,
    WsBool = 0x0081,
    DefColWidth = 0x0055,
    ColInfo = 0x007D,
    Dimensions = 0x0200,
    Row = 0x0208,
    Number = 0x0203,
    LabelSst = 0x00FD,
    DbCell = 0x00D7,
    Window2 = 0x023E,
};

constexpr quint16 globalsSubstream = 0x0005;
constexpr quint16 worksheetSubstream = 0x0010;
// Cell formats follow the 15 style formats; user number formats are numbered from 164.
constexpr quint16 styleXfCount = 15;
constexpr quint16 firstUserFormat = 164;
// Rows are stored in blocks of 32, each closed by a DBCELL that the sheet's INDEX points to.
constexpr int rowsPerBlock = 32;
constexpr quint32 rowRecordSize = 4 + 16;

void bof(BiffStream& out, quint16 substream) {
    QByteArray body;
    put16(body, 0x0600); // BIFF8
    put16(body, substream);
    put16(body, 0x0DBB); // build
    put16(body, 0x07CC); // year 1996
    put32(body, 0);      // file history
    put32(body, 0x0006); // lowest BIFF version able to read every record
    out.record(Bof, body);
}

void simple16(BiffStream& out, quint16 type, quint16 value) {
    QByteArray body;
    put16(body, value);
    out.record(type, body);
}

void window1(BiffStream& out) {
    QByteArray body;
    put16(body, 0); // position
    put16(body, 0);
    put16(body, 0x4000); // size
    put16(body, 0x2000);
    put16(body, 0x0038); // horizontal and vertical scroll bars, sheet tabs
    put16(body, 0);      // active sheet
    put16(body, 0);      // first visible tab
    put16(body, 1);      // selected sheets
    put16(body, 0x0258); // tab bar width ratio
    out.record(Window1, body);
}

void font(BiffStream& out) {
    QByteArray body;
    put16(body, 200);    // 10 points in twips
    put16(body, 0);      // plain
    put16(body, 0x7FFF); // automatic colour
    put16(body, 400);    // normal weight
    put16(body, 0);      // no super- or subscript
    put8(body, 0);       // no underline
    put8(body, 0);       // family
    put8(body, 0);       // character set
    put8(body, 0);
    putString8(body, QStringLiteral("Arial"));
    out.record(Font, body);
}

// Parent 0xFFF marks a style; cells inherit from style 0 (Normal). In a style a set "used" bit means
// "ignore this attribute"; in a cell it means "this cell sets it".
constexpr quint16 styleParent = 0xFFF5;
constexpr quint16 cellParent = 0x0001;

void xf(BiffStream& out, quint16 typeAndParent, quint16 format, quint8 usedAttributes) {
    QByteArray body;
    put16(body, 0); // font
    put16(body, format);
    put16(body, typeAndParent); // locked, with its kind and parent
    put8(body, 0x20);           // bottom aligned
    put8(body, 0);              // no rotation
    put8(body, 0);              // no indent
    put8(body, usedAttributes);
    put32(body, 0); // no borders
    put32(body, 0);
    put16(body, 0x20C0); // default pattern colours
    out.record(Xf, body);
}

void styleXfs(BiffStream& out) {
    xf(out, styleParent, 0, 0x00);
    for (quint16 i = 1; i < styleXfCount; ++i)
        xf(out, styleParent, 0, 0xF4);
}

quint16 cellXf(int format) {
    return quint16(styleXfCount + format);
}

} // namespace

XlsWorkbook::XlsWorkbook() : Workbook(65536, 256) {}

void XlsWorkbook::writeFile(const QString& path) const {
    BiffStream out;
    const quint32 boundSheetOffset = writeGlobals(out);
    out.patch32(boundSheetOffset, out.position());
    writeSheet(out);
    writeCompoundFile(path, QStringLiteral("Workbook"), out.bytes());
}

quint32 XlsWorkbook::writeGlobals(BiffStream& out) const {
    bof(out, globalsSubstream);
    simple16(out, CodePage, 1200); // UTF-16
    window1(out);
    simple16(out, DateMode, 0); // days counted from 1900
    // Font index 4 does not exist in the format, so five records give fonts 0 to 3 and 5.
    for (int i = 0; i < 5; ++i)
        font(out);
    for (qsizetype i = 1; i < formats().size(); ++i) {
        QByteArray body;
        put16(body, quint16(firstUserFormat + i - 1));
        putString16(body, formats()[i]);
        out.record(Format, body);
    }
    styleXfs(out);
    xf(out, cellParent, 0, 0x00);
    for (qsizetype i = 1; i < formats().size(); ++i)
        xf(out, cellParent, quint16(firstUserFormat + i - 1), 0x04);

    QByteArray normalStyle;
    put16(normalStyle, 0x8000); // built-in style on style format 0
    put8(normalStyle, 0);       // Normal
    put8(normalStyle, 0xFF);
    out.record(Style, normalStyle);

    QByteArray sheet;
    put32(sheet, 0); // the sheet's position, filled in once known
    put8(sheet, 0);  // visible
    put8(sheet, 0);  // worksheet
    putString8(sheet, sheetName());
    const quint32 boundSheetOffset = out.position() + 4;
    out.record(BoundSheet, sheet);

    out.sharedStrings(strings(), quint32(textCellCount()));
    out.record(Eof, {});
    return boundSheetOffset;
}

void XlsWorkbook::writeSheet(BiffStream& out) const {
    const auto& cells = rows();
    int firstRow = -1;
    int lastRow = -1;
    int firstColumn = 256;
    int lastColumn = -1;
    for (size_t row = 0; row < cells.size(); ++row) {
        if (cells[row].empty())
            continue;
        firstRow = firstRow < 0 ? int(row) : firstRow;
        lastRow = int(row);
        firstColumn = std::min(firstColumn, cells[row].front().column);
        lastColumn = std::max(lastColumn, cells[row].back().column);
    }
    const bool empty = firstRow < 0;
    const int blocks = empty ? 0 : lastRow / rowsPerBlock - firstRow / rowsPerBlock + 1;

    bof(out, worksheetSubstream);
    QByteArray index;
    put32(index, 0);
    put32(index, empty ? 0 : quint32(firstRow));
    put32(index, empty ? 0 : quint32(lastRow + 1));
    put32(index, 0); // DEFCOLWIDTH position, filled in below
    for (int block = 0; block < blocks; ++block)
        put32(index, 0); // DBCELL positions, filled in below
    const quint32 indexBody = out.position() + 4;
    out.record(Index, index);

    simple16(out, WsBool, 0x04C1);
    out.patch32(indexBody + 12, out.position());
    simple16(out, DefColWidth, 8);
    for (const auto& [column, width] : columnWidths()) {
        QByteArray body;
        put16(body, quint16(column));
        put16(body, quint16(column));
        put16(body, storedColumnWidth(width));
        put16(body, cellXf(0));
        put16(body, width == 0 ? 0x0001 : 0x0000); // a zero width hides the column
        put16(body, 0);
        out.record(ColInfo, body);
    }
    QByteArray dimensions;
    put32(dimensions, empty ? 0 : quint32(firstRow));
    put32(dimensions, empty ? 0 : quint32(lastRow + 1));
    put16(dimensions, empty ? 0 : quint16(firstColumn));
    put16(dimensions, empty ? 0 : quint16(lastColumn + 1));
    put16(dimensions, 0);
    out.record(Dimensions, dimensions);

    for (int block = 0; block < blocks; ++block) {
        const int blockStart = (firstRow / rowsPerBlock + block) * rowsPerBlock;
        const int blockEnd = std::min(blockStart + rowsPerBlock, lastRow + 1);
        const quint32 firstRowRecord = out.position();
        for (int row = blockStart; row < blockEnd; ++row) {
            if (cells[size_t(row)].empty())
                continue;
            QByteArray body;
            put16(body, quint16(row));
            put16(body, quint16(cells[size_t(row)].front().column));
            put16(body, quint16(cells[size_t(row)].back().column + 1));
            put16(body, 0x00FF); // default height
            put16(body, 0);
            put16(body, 0);
            put16(body, 0x0100); // flags; the format requires this bit
            put16(body, cellXf(0));
            out.record(Row, body);
        }
        QByteArray dbCell;
        put32(dbCell, 0); // back to the first ROW record, filled in below
        quint32 previous = firstRowRecord + rowRecordSize;
        for (int row = blockStart; row < blockEnd; ++row) {
            if (cells[size_t(row)].empty())
                continue;
            put16(dbCell, quint16(out.position() - previous));
            previous = out.position();
            writeCells(out, row);
        }
        const quint32 dbCellPosition = out.position();
        QByteArray back;
        put32(back, dbCellPosition - firstRowRecord);
        dbCell.replace(0, 4, back);
        out.record(DbCell, dbCell);
        out.patch32(indexBody + 16 + 4 * quint32(block), dbCellPosition);
    }

    QByteArray window;
    put16(window, 0x06B6); // grid lines, headers, zeros, default header colour, outline, selected, shown
    put16(window, 0);      // top row
    put16(window, 0);      // left column
    put32(window, 64);     // automatic grid line colour
    put16(window, 0);      // zooms
    put16(window, 0);
    put32(window, 0);
    out.record(Window2, window);
    out.record(Eof, {});
}

void XlsWorkbook::writeCells(BiffStream& out, int row) const {
    for (const Cell& cell : rows()[size_t(row)]) {
        QByteArray body;
        put16(body, quint16(row));
        put16(body, quint16(cell.column));
        put16(body, cellXf(cell.format));
        if (cell.text) {
            put32(body, quint32(cell.value));
            out.record(LabelSst, body);
        } else {
            putDouble(body, cell.value);
            out.record(Number, body);
        }
    }
}

quint16 XlsWorkbook::storedColumnWidth(double width) {
    // Stored as the spreadsheet stores it: n characters are whole pixels (a digit is 7 pixels wide)
    // plus 5 pixels of cell padding, counted in 1/256 of a digit.
    const double pixels = std::floor(width * 7 + 0.5) + 5;
    return quint16(std::floor(pixels * 256 / 7));
}

std::unique_ptr<Workbook> newXlsWorkbook() {
    return std::make_unique<XlsWorkbook>();
}

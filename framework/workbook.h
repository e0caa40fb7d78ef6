#pragma once

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <map>
#include <memory>
#include <vector>

class QFile;

// A workbook of one sheet, filled cell by cell and saved once. Rows and columns count from 0; widths
// are in the spreadsheet's character units; number formats are the spreadsheet's own codes
// ("dd/mm/yyyy", "#,##0.00"). Bad input raises Error at once, naming the cell.
//
// Cells are kept until save because both formats need the whole sheet at once: the .xls string table
// precedes the cells, and libxlsxwriter names its file when the workbook is created.
class Workbook {
public:
    virtual ~Workbook() = default;

    void setSheetName(const QString& name);
    void setColumnWidth(int column, double width);
    // An empty text writes no cell: spreadsheets keep none.
    void writeText(int row, int column, const QString& text);
    void writeNumber(int row, int column, double value, const QString& numberFormat = {});
    // Written as the spreadsheet's day number with the given number format.
    void writeDate(int row, int column, const QDateTime& value, const QString& numberFormat);

    // Writes a file beside the path and renames it into place, so that a failure never leaves a half
    // file under the name and never touches a file already there.
    void save(const QString& path) const;
    // Writes the workbook into an open file, through its descriptor (the file a batch created). The
    // writers need a path: they write into a private folder first. Throws Error.
    void saveTo(QFile& file) const;

protected:
    Workbook(int maxRows, int maxColumns);

    struct Cell {
        int column;
        bool text;
        // Index into formats(); 0 is the general format.
        int format;
        // The number, or for text the index into strings().
        double value;
    };

    virtual void writeFile(const QString& path) const = 0;

    const QString& sheetName() const { return m_sheetName; }
    const std::map<int, double>& columnWidths() const { return m_widths; }
    // Cells by row, each row ordered by column; rows without cells are empty.
    const std::vector<std::vector<Cell>>& rows() const { return m_rows; }
    // Every distinct text, in the order first written.
    const QStringList& strings() const { return m_strings; }
    int textCellCount() const { return m_textCells; }
    // Number formats; the first is the general format (empty).
    const QStringList& formats() const { return m_formats; }

private:
    void put(int row, int column, Cell cell);
    int formatIndex(const QString& numberFormat);

    int m_maxRows;
    int m_maxColumns;
    QString m_sheetName = QStringLiteral("Planilha1");
    std::map<int, double> m_widths;
    std::vector<std::vector<Cell>> m_rows;
    QStringList m_strings;
    QHash<QString, int> m_stringIds;
    int m_textCells = 0;
    QStringList m_formats{QString()};
};

std::unique_ptr<Workbook> newXlsxWorkbook();
std::unique_ptr<Workbook> newXlsWorkbook();

// The spreadsheet's day number of a moment (days since 30/12/1899, time as a fraction of a day).
double spreadsheetDayNumber(const QDateTime& value);

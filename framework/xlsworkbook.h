#pragma once

#include "workbook.h"

class BiffStream;

// The old binary format (.xls): BIFF8 records in a compound file, texts in the shared string table as
// 16-bit characters. At most 65,536 rows and 256 columns.
class XlsWorkbook final : public Workbook {
public:
    XlsWorkbook();

    // A width in characters as the format stores it, in 1/256 of a character.
    static quint16 storedColumnWidth(double width);

private:
    void writeFile(const QString& path) const override;
    // Returns where the sheet's stream position goes in its BOUNDSHEET record.
    quint32 writeGlobals(BiffStream& out) const;
    void writeSheet(BiffStream& out) const;
    void writeCells(BiffStream& out, int row) const;
};

#pragma once

#include "workbook.h"

// The open XML format (.xlsx), written by libxlsxwriter.
class XlsxWorkbook final : public Workbook {
public:
    XlsxWorkbook();

private:
    void writeFile(const QString& path) const override;
};

#pragma once

#include <QString>
#include <QVariant>

// What a cell holds, as the grid shows it and the spreadsheet export writes it.
enum class ValueKind { Null, Number, Date, Text };
ValueKind valueKind(const QVariant& value);

// A number in a display format made of "#", "0", "," and "." ("##,##0.00", "##,##0"), written with the
// library's thousands and decimal separators. Halves round away from zero on the value's 15 significant
// digits, so 2.675 shows as "2,68" although its binary value lies just below.
QString formatDisplayNumber(double value, const QString& displayFormat);

// A cell's text in the grid: numbers in the column's display format (or plain, with the library's
// decimal separator), dates in the library's short date format followed by the long time when the time
// is not midnight, null as empty.
QString gridDisplayText(const QVariant& value, const QString& displayFormat);

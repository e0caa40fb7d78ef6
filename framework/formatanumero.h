#pragma once

#include <QString>

// The number texts of the system. Both forms round the same way: half away from zero on the value's decimal
// digits (15 significant, as the host's database keeps them), so 1.005 gives 1.01 and -0.125 gives -0.13.

// Oracle's TO_CHAR(value, 'FM9999999999999D00') for 2 decimals ('...D000' for 3) with the decimal character
// written as decimalText: no thousands separator, no integer digit when the integer part is 0 (".50",
// "-.50"), except for zero itself ("0.00"); pound signs when the value needs more than 13 integer digits.
QString toCharFM(double value, int decimals, const QString& decimalText);

// A value by one of the system's display patterns (",0.000", "000000000.000000", "##,##0"): "0" a digit
// always written, "#" a digit written only when significant, a "," before the point groups thousands, "." is
// the decimal point; written with the library's separators. Throws Error for any other pattern.
QString formatFloat(const QString& pattern, double value);

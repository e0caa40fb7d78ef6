#pragma once

#include <string>

// The decimal number that a double stands for. The host's database keeps decimal numbers; SQLite and the
// drivers hand them over as doubles, whose 15 significant digits give the decimal back.

struct DecimalDigits {
    bool negative = false;
    std::string digits;    // 15 digits; the first is not 0 unless the value is 0
    int integerDigits = 0; // the value is 0.digits × 10^integerDigits
};

// Throws Error for an infinite or undefined value.
DecimalDigits decimalDigits(double value);

// The exact quotient of the decimal numbers behind two doubles, as the nearest double: 2.3 / 0.92 gives
// 2.5, where the division of the doubles gives 2.4999999999999996 and a half would round down. The
// divisor is not 0; never throws, as SQLite calls it.
double decimalQuotient(double dividend, double divisor);

#include "decimal.h"

#include "errors.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>

DecimalDigits decimalDigits(double value) {
    if (!std::isfinite(value))
        throw Error(QStringLiteral("Valor numérico inválido."));
    // "d.dddddddddddddde±x"
    char buffer[32];
    const char* end =
        std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific, 14)
            .ptr;
    const char* exponentSign = std::find(static_cast<const char*>(buffer), end, 'e') + 1;
    int exponent = 0;
    std::from_chars(exponentSign + 1, end, exponent);
    DecimalDigits decimal;
    decimal.negative = value < 0;
    decimal.digits.assign(1, buffer[0]);
    decimal.digits.append(buffer + 2, 14);
    decimal.integerDigits = (*exponentSign == '-' ? -exponent : exponent) + 1;
    return decimal;
}

double decimalQuotient(double dividend, double divisor) {
    // Infinities have no decimal number; their quotient is the binary one.
    if (!std::isfinite(dividend) || !std::isfinite(divisor))
        return dividend / divisor;
    const DecimalDigits a = decimalDigits(dividend);
    const DecimalDigits b = decimalDigits(divisor);
    // Both sides as 15-digit integers; the dividend shifted by 21 digits leaves at least 21 significant
    // digits in the integer quotient, more than the 17 that single out a double.
    constexpr int shift = 21;
    unsigned __int128 numerator = std::stoull(a.digits);
    for (int i = 0; i < shift; ++i)
        numerator *= 10;
    unsigned __int128 quotient = numerator / std::stoull(b.digits);
    std::string text;
    do {
        text.insert(text.begin(), char('0' + int(quotient % 10)));
        quotient /= 10;
    } while (quotient != 0);
    if (a.negative != b.negative)
        text.insert(text.begin(), '-');
    text += 'e' + std::to_string(a.integerDigits - b.integerDigits - shift);
    double result = 0;
    // Beyond the range of a double the binary division tells as much.
    if (std::from_chars(text.data(), text.data() + text.size(), result).ec != std::errc())
        return dividend / divisor;
    return result;
}

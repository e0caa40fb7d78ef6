#include "demodatasteps.h"

namespace hostdb::demo {
namespace {

// The modulo-11 check digit of the Brazilian tax numbers: weights 2, 3, ... from the rightmost digit,
// starting again at 2 after maxWeight.
int checkDigit(const QString& digits, int maxWeight) {
    int sum = 0;
    int weight = 2;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += digits.at(i).digitValue() * weight;
        weight = weight == maxWeight ? 2 : weight + 1;
    }
    const int rest = sum % 11;
    return rest < 2 ? 0 : 11 - rest;
}

QString withCheckDigits(QString digits, int maxWeight) {
    digits += QString::number(checkDigit(digits, maxWeight));
    digits += QString::number(checkDigit(digits, maxWeight));
    return digits;
}

} // namespace

QString formattedCnpj(qint64 base, int branch) {
    const QString digits = withCheckDigits(QStringLiteral("%1%2")
                                               .arg(base % 100000000, 8, 10, QLatin1Char('0'))
                                               .arg(branch, 4, 10, QLatin1Char('0')),
                                           9);
    return QStringLiteral("%1.%2.%3/%4-%5")
        .arg(digits.mid(0, 2), digits.mid(2, 3), digits.mid(5, 3), digits.mid(8, 4), digits.mid(12, 2));
}

QString formattedCpf(qint64 base) {
    const QString digits =
        withCheckDigits(QStringLiteral("%1").arg(base % 1000000000, 9, 10, QLatin1Char('0')), 11);
    return QStringLiteral("%1.%2.%3-%4")
        .arg(digits.mid(0, 3), digits.mid(3, 3), digits.mid(6, 3), digits.mid(9, 2));
}

} // namespace hostdb::demo

#include "formatanumero.h"

#include "decimal.h"
#include "errors.h"
#include "librarysettings.h"

#include <algorithm>
#include <string>

namespace {

// |value| rounded to a number of decimals, as digit texts: the integer part without leading zeros (empty for
// 0) and exactly `decimals` fraction digits.
struct Rounded {
    bool negative = false;
    std::string integer;
    std::string fraction;
    bool isZero() const {
        return integer.empty() &&
               std::all_of(fraction.begin(), fraction.end(), [](char c) { return c == '0'; });
    }
};

Rounded roundHalfAwayFromZero(double value, int decimals) {
    const DecimalDigits decimal = decimalDigits(value);
    std::string all;
    int point = decimal.integerDigits;
    if (point <= 0) {
        all.assign(std::size_t(-point), '0');
        point = 0;
    }
    all += decimal.digits;
    if (int(all.size()) < point)
        all.resize(std::size_t(point), '0');
    const std::size_t keep = std::size_t(point + decimals);
    const bool roundUp = all.size() > keep && all[keep] >= '5';
    all.resize(keep, '0');
    if (roundUp) {
        std::size_t i = all.size();
        for (; i > 0 && all[i - 1] == '9'; --i)
            all[i - 1] = '0';
        if (i == 0) {
            all.insert(all.begin(), '1');
            ++point;
        } else {
            ++all[i - 1];
        }
    }
    Rounded rounded;
    rounded.negative = value < 0;
    rounded.fraction = all.substr(std::size_t(point));
    const std::size_t first = std::min(all.find_first_not_of('0'), std::size_t(point));
    rounded.integer = all.substr(first, std::size_t(point) - first);
    return rounded;
}

} // namespace

QString toCharFM(double value, int decimals, const QString& decimalText) {
    const std::size_t integerPlaces = 13;
    const Rounded rounded = roundHalfAwayFromZero(value, decimals);
    if (rounded.integer.size() > integerPlaces)
        return QString(qsizetype(integerPlaces) + 1 + decimals + 1, u'#');
    // Oracle keeps the sign of a value that rounds to zero; only zero itself gets its integer digit.
    const std::string integer =
        (rounded.negative ? "-" : "") + (value == 0 ? std::string("0") : rounded.integer);
    return QLatin1StringView(integer) + decimalText + QLatin1StringView(rounded.fraction);
}

QString formatFloat(const QString& pattern, double value) {
    int minimumIntegerDigits = 0;
    int decimals = 0;
    bool grouping = false;
    bool afterPoint = false;
    for (const QChar c : pattern) {
        if (afterPoint && c == u'0')
            ++decimals;
        else if (!afterPoint && c == u'0')
            ++minimumIntegerDigits;
        else if (!afterPoint && c == u',')
            grouping = true;
        else if (!afterPoint && (c == u'#' || c == u'.'))
            afterPoint = c == u'.';
        else
            throw Error(QStringLiteral("Formato numérico não suportado: \"%1\".").arg(pattern));
    }
    const LibrarySettings& settings = librarySettings();
    const Rounded rounded = roundHalfAwayFromZero(value, decimals);
    QString integer = QString::fromLatin1(rounded.integer).rightJustified(minimumIntegerDigits, u'0');
    if (grouping) {
        for (qsizetype at = integer.size() - 3; at > 0; at -= 3)
            integer.insert(at, settings.thousandSeparator);
    }
    QString text = rounded.negative && !rounded.isZero() ? QStringLiteral("-") : QString();
    text += integer;
    if (decimals > 0)
        text += settings.decimalSeparator + QLatin1StringView(rounded.fraction);
    return text;
}

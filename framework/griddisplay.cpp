#include "griddisplay.h"

#include "librarysettings.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

ValueKind valueKind(const QVariant& value) {
    if (value.isNull())
        return ValueKind::Null;
    switch (value.metaType().id()) {
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Float:
    case QMetaType::Double:
        return ValueKind::Number;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return ValueKind::Date;
    default:
        return ValueKind::Text;
    }
}

namespace {

// The digits of |value| rounded to 15 significant digits, and the position of the decimal point in
// them, so that rounding to a number of decimals works on the decimal value the operator sees.
struct DecimalDigits {
    QString digits;
    int pointPosition = 0;
};

DecimalDigits decimalDigits(double value) {
    const QString scientific = QString::number(std::fabs(value), 'e', 14);
    const qsizetype exponentAt = scientific.indexOf(u'e');
    DecimalDigits result;
    result.digits = scientific.left(exponentAt).remove(u'.');
    result.pointPosition = scientific.mid(exponentAt + 1).toInt() + 1;
    return result;
}

// Integer and fraction digits of |value| with exactly `decimals` fraction digits, halves away from zero.
std::pair<QString, QString> roundedParts(double value, int decimals) {
    DecimalDigits number = decimalDigits(value);
    QString digits = number.digits;
    int point = number.pointPosition;
    if (point <= 0) {
        digits.prepend(QString(1 - point, u'0'));
        point = 1;
    }
    const int keep = point + decimals;
    if (digits.size() < keep)
        digits.append(QString(keep - digits.size(), u'0'));
    const bool roundUp = digits.size() > keep && digits.at(keep) >= u'5';
    digits.truncate(keep);
    if (roundUp) {
        int at = keep - 1;
        while (at >= 0 && digits.at(at) == u'9')
            digits[at--] = u'0';
        if (at < 0) {
            digits.prepend(u'1');
            ++point;
        } else {
            digits[at] = QChar(digits.at(at).unicode() + 1);
        }
    }
    QString integer = digits.left(point);
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    return {integer, digits.mid(point)};
}

QString withThousands(const QString& integer, QChar separator) {
    QString result;
    for (qsizetype i = 0; i < integer.size(); ++i) {
        if (i > 0 && (integer.size() - i) % 3 == 0)
            result.append(separator);
        result.append(integer.at(i));
    }
    return result;
}

} // namespace

QString formatDisplayNumber(double value, const QString& displayFormat) {
    const qsizetype point = displayFormat.indexOf(u'.');
    const QString integerPattern = point < 0 ? displayFormat : displayFormat.left(point);
    const QString fractionPattern = point < 0 ? QString() : displayFormat.mid(point + 1);
    const int required = int(fractionPattern.count(u'0'));
    const int decimals = required + int(fractionPattern.count(u'#'));

    auto [integer, fraction] = roundedParts(value, decimals);
    while (fraction.size() > required && fraction.endsWith(u'0'))
        fraction.chop(1);
    const int minimumDigits = int(integerPattern.count(u'0'));
    if (integer == QLatin1String("0") && minimumDigits == 0)
        integer.clear();
    else if (integer.size() < minimumDigits)
        integer.prepend(QString(minimumDigits - integer.size(), u'0'));

    const LibrarySettings& settings = librarySettings();
    QString text =
        integerPattern.contains(u',') ? withThousands(integer, settings.thousandSeparator) : integer;
    if (!fraction.isEmpty())
        text += settings.decimalSeparator + fraction;
    const QString shown = integer + fraction;
    const bool zero = std::all_of(shown.cbegin(), shown.cend(), [](QChar digit) { return digit == u'0'; });
    return value < 0 && !zero ? u'-' + text : text;
}

QString gridDisplayText(const QVariant& value, const QString& displayFormat) {
    const LibrarySettings& settings = librarySettings();
    switch (valueKind(value)) {
    case ValueKind::Null:
        return {};
    case ValueKind::Number:
        if (!displayFormat.isEmpty())
            return formatDisplayNumber(value.toDouble(), displayFormat);
        if (value.metaType().id() == QMetaType::Double || value.metaType().id() == QMetaType::Float)
            return QString::number(value.toDouble(), 'g', 15).replace(u'.', settings.decimalSeparator);
        return value.toString();
    case ValueKind::Date: {
        const QDateTime moment = value.toDateTime();
        QString text = moment.date().toString(settings.shortDateFormat);
        if (moment.time() != QTime(0, 0))
            text += u' ' + moment.time().toString(settings.longTimeFormat);
        return text;
    }
    case ValueKind::Text:
        break;
    }
    return value.toString();
}

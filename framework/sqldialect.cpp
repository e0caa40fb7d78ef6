#include "sqldialect.h"

#include "errors.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>

SqlDialect SqlDialect::forDriver(const QString& driverName) {
    if (driverName == QLatin1String("QPSQL"))
        return SqlDialect(Backend::PostgreSQL);
    if (driverName == QLatin1String("QSQLITE"))
        return SqlDialect(Backend::SQLite);
    throw DatabaseError(QStringLiteral("Driver de banco de dados não suportado: %1").arg(driverName));
}

QString SqlDialect::sysdate() const {
    return isSqlite() ? QStringLiteral("datetime('now','localtime')") : QStringLiteral("LOCALTIMESTAMP(0)");
}

QString SqlDialect::user() const {
    return isSqlite() ? QStringLiteral("ZORVA_USER_NAME()") : QStringLiteral("UPPER(SESSION_USER)");
}

QString SqlDialect::userId() const {
    return isSqlite()
               ? QStringLiteral("ZORVA_USER_ID()")
               : QStringLiteral("(SELECT CAST(oid AS INTEGER) FROM pg_roles WHERE rolname = SESSION_USER)");
}

QString SqlDialect::truncDay(const QString& expression) const {
    return isSqlite() ? QStringLiteral("datetime(date(%1))").arg(expression)
                      : QStringLiteral("date_trunc('day', %1)").arg(expression);
}

QString SqlDialect::dateParameter(const QString& placeholder) const {
    return isSqlite() ? placeholder : QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(placeholder);
}

QString SqlDialect::timeOfDay(const QString& expression) const {
    return isSqlite() ? QStringLiteral("strftime('%H:%M', %1)").arg(expression)
                      : QStringLiteral("TO_CHAR(%1, 'HH24:MI')").arg(expression);
}

QString SqlDialect::addDays(const QString& expression, int days) const {
    return isSqlite() ? QStringLiteral("datetime(%1, '%2 days')").arg(expression).arg(days, 0, 10)
                      : QStringLiteral("(%1 + INTERVAL '%2 days')").arg(expression).arg(days);
}

QString SqlDialect::dayStart(const QString& placeholder, int days) const {
    return isSqlite() ? QStringLiteral("date(%1, '%2 days')").arg(placeholder).arg(days)
                      : addDays(truncDay(dateParameter(placeholder)), days);
}

QString SqlDialect::orderedJoin() const {
    return isSqlite() ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN");
}

QString SqlDialect::lockRows() const {
    // NO KEY: rows that refer to these (foreign keys) can still be written meanwhile.
    return isSqlite() ? QString() : QStringLiteral(" FOR NO KEY UPDATE");
}

QString SqlDialect::lockName(const QString& placeholder) const {
    return isSqlite() ? QString()
                      : QStringLiteral("SELECT pg_advisory_xact_lock(hashtext(%1))").arg(placeholder);
}

QString SqlDialect::divide(const QString& dividend, const QString& divisor) const {
    return isSqlite() ? QStringLiteral("ZORVA_DIVIDIR(%1, %2)").arg(dividend, divisor)
                      : QStringLiteral("((%1) / (%2))").arg(dividend, divisor);
}

QString SqlDialect::hostFunction(const QString& qualifiedName) const {
    if (isSqlite())
        return QString(qualifiedName).replace(u'.', u'_');
    const qsizetype firstDot = qualifiedName.indexOf(u'.');
    if (firstDot < 0)
        return qualifiedName;
    return qualifiedName.left(firstDot + 1) + qualifiedName.mid(firstDot + 1).replace(u'.', u'_');
}

QString SqlDialect::callProcedure(const QString& qualifiedName, const QString& arguments) const {
    return QStringLiteral("SELECT %1(%2)").arg(hostFunction(qualifiedName), arguments);
}

QString SqlDialect::canonicalDateTime(const QDateTime& value) {
    return value.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

QVariant SqlDialect::toDatabase(const QVariant& value) const {
    if (value.isNull())
        return value;
    switch (value.metaType().id()) {
    case QMetaType::QDate:
        return canonicalDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime:
        return canonicalDateTime(value.toDateTime());
    default:
        return value;
    }
}

namespace {

// "yyyy-MM-dd hh:mm:ss" read by its digits: the lists read tens of thousands of dates, and
// QDateTime::fromString is slow for that.
QDateTime parseCanonical(const QString& text) {
    static constexpr int digits[] = {0, 1, 2, 3, 5, 6, 8, 9, 11, 12, 14, 15, 17, 18};
    static constexpr int separators[] = {4, 7, 10, 13, 16};
    static constexpr char16_t separatorChars[] = {u'-', u'-', u' ', u':', u':'};
    for (int i = 0; i < 5; ++i) {
        if (text.at(separators[i]) != separatorChars[i])
            return {};
    }
    int values[14];
    for (int i = 0; i < 14; ++i) {
        const char16_t ch = text.at(digits[i]).unicode();
        if (ch < u'0' || ch > u'9')
            return {};
        values[i] = ch - u'0';
    }
    const auto number = [&](int first, int count) {
        int result = 0;
        for (int i = first; i < first + count; ++i)
            result = result * 10 + values[i];
        return result;
    };
    const QDate date(number(0, 4), number(4, 2), number(6, 2));
    const QTime time(number(8, 2), number(10, 2), number(12, 2));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time);
}

// parseCanonical with the texts met lately remembered: building a local date and time asks the C library for
// the zone's offset, which costs more than the rest of a row, and the dates of a list repeat (delivery days,
// dates without time).
QDateTime localDateTime(const QString& text) {
    constexpr qsizetype remembered = 4096;
    thread_local QHash<QString, QDateTime> recent;
    if (const auto known = recent.constFind(text); known != recent.cend())
        return *known;
    const QDateTime parsed = parseCanonical(text);
    if (recent.size() >= remembered)
        recent.clear();
    recent.insert(text, parsed);
    return parsed;
}

} // namespace

QVariant SqlDialect::fromDatabase(const QVariant& value, const QString& declaredType) const {
    if (!isSqlite() || value.metaType().id() != QMetaType::QString)
        return value;
    const QString type = declaredType.toUpper();
    const bool dateColumn = type.contains(u"DATE") || type.contains(u"TIME");
    if (!type.isEmpty() && !dateColumn)
        return value;
    const QString text = value.toString();
    if (text.size() == 19) {
        const QDateTime parsed = localDateTime(text);
        if (parsed.isValid())
            return parsed;
    } else if (dateColumn && text.size() == 10) {
        const QDateTime parsed = localDateTime(text + QStringLiteral(" 00:00:00"));
        if (parsed.isValid())
            return parsed;
    }
    return value;
}

bool isPlainIdentifier(const QString& name, bool allowSchema) {
    static const QRegularExpression plain(QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$#]*$)"));
    static const QRegularExpression qualified(
        QStringLiteral(R"(^[A-Za-z_][A-Za-z0-9_$#]*(\.[A-Za-z_][A-Za-z0-9_$#]*)?$)"));
    return (allowSchema ? qualified : plain).match(name).hasMatch();
}

void requirePlainIdentifier(const QString& name, bool allowSchema) {
    if (!isPlainIdentifier(name, allowSchema))
        throw Error(QStringLiteral("Nome inválido para uso em SQL: \"%1\"").arg(name));
}

#include "sqldialect.h"

#include "errors.h"

#include <QDateTime>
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
    return isSqlite() ? QStringLiteral("ZORVA_USER_NAME()") : QStringLiteral("UPPER(CURRENT_USER)");
}

QString SqlDialect::userId() const {
    return isSqlite() ? QStringLiteral("ZORVA_USER_ID()")
                      : QStringLiteral("(SELECT CAST(oid AS INTEGER) FROM pg_roles WHERE rolname = CURRENT_USER)");
}

QString SqlDialect::truncDay(const QString& expression) const {
    return isSqlite() ? QStringLiteral("datetime(date(%1))").arg(expression)
                      : QStringLiteral("date_trunc('day', %1)").arg(expression);
}

QString SqlDialect::dateParameter(const QString& placeholder) const {
    return isSqlite() ? placeholder : QStringLiteral("CAST(%1 AS TIMESTAMP)").arg(placeholder);
}

QString SqlDialect::addDays(const QString& expression, int days) const {
    return isSqlite() ? QStringLiteral("datetime(%1, '%2 days')").arg(expression).arg(days, 0, 10)
                      : QStringLiteral("(%1 + INTERVAL '%2 days')").arg(expression).arg(days);
}

QString SqlDialect::orderedJoin() const { return isSqlite() ? QStringLiteral("CROSS JOIN") : QStringLiteral("JOIN"); }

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

QVariant SqlDialect::fromDatabase(const QVariant& value, const QString& declaredType) const {
    if (!isSqlite() || value.metaType().id() != QMetaType::QString)
        return value;
    const QString type = declaredType.toUpper();
    const bool dateColumn = type.contains(u"DATE") || type.contains(u"TIME");
    if (!type.isEmpty() && !dateColumn)
        return value;
    static const QRegularExpression dateTime(QStringLiteral(R"(^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$)"));
    static const QRegularExpression dateOnly(QStringLiteral(R"(^\d{4}-\d\d-\d\d$)"));
    const QString text = value.toString();
    if (dateTime.match(text).hasMatch()) {
        const QDateTime parsed = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (parsed.isValid())
            return parsed;
    } else if (dateColumn && dateOnly.match(text).hasMatch()) {
        const QDate parsed = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
        if (parsed.isValid())
            return QDateTime(parsed, QTime(0, 0));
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

#include "librarysettings.h"

#include <QByteArray>

LibrarySettings& librarySettings() {
    static LibrarySettings settings;
    return settings;
}

QString deploymentSetting(const QString& name, const QString& defaultValue) {
    const QByteArray variable = "ZORVA_" + name.toUtf8();
    if (!qEnvironmentVariableIsSet(variable.constData()))
        return defaultValue;
    return qEnvironmentVariable(variable.constData());
}

int deploymentTimeout(const QString& name, int defaultMilliseconds) {
    const QString variable = QStringLiteral("ZORVA_") + name;
    if (!qEnvironmentVariableIsSet(qPrintable(variable)))
        return defaultMilliseconds;
    bool ok = false;
    const int milliseconds = qEnvironmentVariable(qPrintable(variable)).trimmed().toInt(&ok);
    if (ok && milliseconds > 0)
        return milliseconds;
    qWarning("%s", qUtf8Printable(
                       QStringLiteral("%1 não é um número positivo de milissegundos; vale o padrão de %2 ms.")
                           .arg(variable)
                           .arg(defaultMilliseconds)));
    return defaultMilliseconds;
}

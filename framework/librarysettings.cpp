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

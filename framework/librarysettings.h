#pragma once

#include <QChar>
#include <QString>

// The library's process-wide format settings. The decimal separator is mutable on purpose:
// the route importers switch it while they parse and put it back afterwards.
struct LibrarySettings {
    QChar decimalSeparator = u',';
    QChar thousandSeparator = u'.';
    QString shortDateFormat = QStringLiteral("dd/MM/yyyy");
    QString longTimeFormat = QStringLiteral("hh:mm:ss");
};

LibrarySettings& librarySettings();

// A deployment setting: the environment variable ZORVA_<name>, or the default when it is unset.
QString deploymentSetting(const QString& name, const QString& defaultValue = {});

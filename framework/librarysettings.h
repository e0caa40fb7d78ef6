#pragma once

#include <QChar>
#include <QString>
#include <utility>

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

// A deployment setting of milliseconds that bound a whole request to an outside service: a positive whole
// number. Unset, it is the default; any other value is the default too, with a warning naming the setting,
// so that a mistyped value neither waits forever nor stops the operator's work.
int deploymentTimeout(const QString& name, int defaultMilliseconds);

// Switches the decimal separator for a stretch of work and puts the one it found back when the stretch
// ends, however it ends.
class SeparadorDecimal final {
public:
    explicit SeparadorDecimal(QChar separador)
        : m_anterior(std::exchange(librarySettings().decimalSeparator, separador)) {}
    ~SeparadorDecimal() { librarySettings().decimalSeparator = m_anterior; }
    SeparadorDecimal(const SeparadorDecimal&) = delete;
    SeparadorDecimal& operator=(const SeparadorDecimal&) = delete;

private:
    QChar m_anterior;
};

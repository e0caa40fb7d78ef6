#include "dialogs.h"

#include "errors.h"

#include <QFileInfo>

namespace {
Dialogs* installed = nullptr;
}

Dialogs& dialogs() {
    if (!installed)
        throw Error(QStringLiteral("Nenhum serviço de diálogos foi instalado."));
    return *installed;
}

void setDialogs(Dialogs* service) {
    installed = service;
}

void showInformation(const QString& text, const QString& title) {
    dialogs().message(text, Dialogs::Icon::Information, Dialogs::Buttons::Ok, title);
}

void showWarning(const QString& text, const QString& title) {
    dialogs().message(text, Dialogs::Icon::Warning, Dialogs::Buttons::Ok, title);
}

void showError(const QString& text, const QString& title) {
    dialogs().message(text, Dialogs::Icon::Error, Dialogs::Buttons::Ok, title);
}

bool confirm(const QString& text, Dialogs::Icon icon, const QString& title) {
    return dialogs().message(text, icon, Dialogs::Buttons::YesNo, title) == Dialogs::Answer::Yes;
}

QString withChosenExtension(const QString& path, const Dialogs::FileRequest& request, int chosenFilter) {
    if (path.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    const QStringList parts = request.filter.split(u'|');
    if (chosenFilter >= 0 && 2 * chosenFilter + 1 < parts.size()) {
        // The first pattern of the pair, "*.xlsx;*.xls" giving "xlsx"; a pattern without one adds nothing.
        const QString pattern = parts.at(2 * chosenFilter + 1).section(u';', 0, 0).trimmed();
        const QString extension = pattern.startsWith(QLatin1String("*.")) ? pattern.mid(2) : QString();
        if (!extension.isEmpty() && !extension.contains(u'*'))
            return path + u'.' + extension.toLower();
        return path;
    }
    if (request.defaultExtension.isEmpty())
        return path;
    return path + u'.' + request.defaultExtension;
}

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

QString withDefaultExtension(const QString& path, const QString& defaultExtension) {
    if (path.isEmpty() || defaultExtension.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + u'.' + defaultExtension;
}

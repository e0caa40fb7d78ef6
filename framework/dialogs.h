#pragma once

#include <QString>
#include <QStringList>

// Everything that waits for the operator goes through this service: message boxes, questions and file
// dialogs. The Qt implementation shows real dialogs; tests install a scripted one.
class Dialogs {
public:
    enum class Icon { Information, Warning, Error, Question, Confirmation };
    enum class Buttons { Ok, YesNo };
    enum class Answer { Ok, Yes, No, Cancel };

    // A file dialog. The filter is written as pairs "description|pattern|description|pattern". A name
    // chosen without an extension gets the one of the filter the operator chose, or the default extension
    // (with a dot) when no filter was chosen.
    struct FileRequest {
        QString title;
        QString filter;
        QString defaultExtension;
        QString initialDirectory;
    };

    virtual ~Dialogs() = default;
    virtual Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title = {}) = 0;
    // The chosen path, or an empty text when the operator cancels.
    virtual QString saveFileName(const FileRequest& request) = 0;
    virtual QString openFileName(const FileRequest& request) = 0;
};

// The service in use: the one installed by setDialogs (the plug-in installs the Qt dialogs at load).
Dialogs& dialogs();
// Installs a service (not owned); nullptr removes it.
void setDialogs(Dialogs* service);

// The message boxes the screens use, each with an OK button.
void showInformation(const QString& text, const QString& title = {});
void showWarning(const QString& text, const QString& title = {});
void showError(const QString& text, const QString& title = {});
// A Yes/No question; true only for Yes.
bool confirm(const QString& text, Dialogs::Icon icon = Dialogs::Icon::Confirmation,
             const QString& title = {});

// A name chosen without an extension gets the extension of the chosen filter (the index of its pair in
// the request's filter; -1 for none), else the default one.
QString withChosenExtension(const QString& path, const Dialogs::FileRequest& request, int chosenFilter);

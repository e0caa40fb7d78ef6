#pragma once

#include "dialogs.h"

// The real dialogs: QMessageBox with the icon and buttons asked for, QFileDialog for files.
class QtDialogs final : public Dialogs {
public:
    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    QString saveFileName(const FileRequest& request) override;
    QString openFileName(const FileRequest& request) override;

    // "desc|pattern|desc|pattern" as a Qt name filter list.
    static QString qtFilter(const QString& filter);
};

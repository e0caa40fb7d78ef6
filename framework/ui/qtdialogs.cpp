/*
 * Carries out the Dialogs interface with Qt's own dialogs, translating icons, buttons and filters
 * on the way in and answers and paths on the way out. Each call blocks until the dialog is closed.
 * Saving and opening both build their filter list with qtFilter and pass the path through
 * withChosenExtension.
 */
#include "qtdialogs.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

QString QtDialogs::qtFilter(const QString& filter) {
    const QStringList parts = filter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts.at(i + 1);
        patterns.replace(u';', u' ');
        filters.append(QStringLiteral("%1 (%2)").arg(parts.at(i), patterns));
    }
    return filters.join(QStringLiteral(";;"));
}

Dialogs::Answer QtDialogs::message(const QString& text, Icon icon, Buttons buttons, const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    switch (icon) {
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Error:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
    case Icon::Confirmation:
        box.setIcon(QMessageBox::Question);
        break;
    }
    box.setWindowTitle(title.isEmpty() ? QApplication::applicationDisplayName() : title);
    box.setText(text);
    if (buttons == Buttons::YesNo) {
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        // The buttons exist only after setStandardButtons, so their texts are set afterwards.
        box.button(QMessageBox::Yes)->setText(QStringLiteral("&Sim"));
        box.button(QMessageBox::No)->setText(QStringLiteral("&Não"));
    } else {
        box.setStandardButtons(QMessageBox::Ok);
    }
    const int result = box.exec();
    // With a single button the answer is Ok however the box was closed.
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (result == QMessageBox::Yes)
        return Answer::Yes;
    return result == QMessageBox::No ? Answer::No : Answer::Cancel;
}

QString QtDialogs::saveFileName(const FileRequest& request) {
    const QString filters = qtFilter(request.filter);
    QString chosen;
    const QString path =
        QFileDialog::getSaveFileName(QApplication::activeWindow(), request.title, request.initialDirectory,
                                     filters, &chosen, QFileDialog::DontConfirmOverwrite);
    // The chosen filter is passed as its position counted from 0, so the second entry gives 1; a
    // text that matches no entry gives -1.
    return withChosenExtension(path, request, int(filters.split(QStringLiteral(";;")).indexOf(chosen)));
}

QString QtDialogs::openFileName(const FileRequest& request) {
    const QString filters = qtFilter(request.filter);
    QString chosen;
    const QString path = QFileDialog::getOpenFileName(QApplication::activeWindow(), request.title,
                                                      request.initialDirectory, filters, &chosen);
    return withChosenExtension(path, request, int(filters.split(QStringLiteral(";;")).indexOf(chosen)));
}

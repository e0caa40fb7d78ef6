#include "scripteddialogs.h"

Dialogs::Answer ScriptedDialogs::message(const QString& text, Icon icon, Buttons buttons,
                                         const QString& title) {
    m_messages.append({text, icon, buttons, title});
    if (buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty())
        return Answer::No;
    const Answer next = m_answers.front();
    m_answers.pop_front();
    return next;
}

QString ScriptedDialogs::saveFileName(const FileRequest& request) {
    m_fileRequests.append(request);
    if (m_files.empty())
        return {};
    const auto [path, filter] = m_files.front();
    m_files.pop_front();
    return withChosenExtension(path, request, filter);
}

QString ScriptedDialogs::openFileName(const FileRequest& request) {
    return saveFileName(request);
}

QStringList ScriptedDialogs::texts() const {
    QStringList result;
    for (const Message& message : m_messages)
        result.append(message.text);
    return result;
}

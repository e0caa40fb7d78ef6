#pragma once

#include "dialogs.h"

#include <QList>
#include <deque>

// Dialogs for tests: records every message and file request, answers from queues the test fills.
// A question with no answer queued is answered No; a file dialog with none queued is cancelled.
class ScriptedDialogs final : public Dialogs {
public:
    struct Message {
        QString text;
        Icon icon;
        Buttons buttons;
        QString title;
    };

    ScriptedDialogs() { setDialogs(this); }
    ~ScriptedDialogs() override { setDialogs(nullptr); }

    Answer message(const QString& text, Icon icon, Buttons buttons, const QString& title) override;
    QString saveFileName(const FileRequest& request) override;
    QString openFileName(const FileRequest& request) override;

    void answer(Answer next) { m_answers.push_back(next); }
    // The next file dialog answers this path, with the filter of that index chosen (-1: none).
    void chooseFile(const QString& path, int filter = -1) { m_files.push_back({path, filter}); }

    const QList<Message>& messages() const { return m_messages; }
    void clearMessages() { m_messages.clear(); }
    QStringList texts() const;
    const QList<FileRequest>& fileRequests() const { return m_fileRequests; }

private:
    std::deque<Answer> m_answers;
    std::deque<std::pair<QString, int>> m_files;
    QList<Message> m_messages;
    QList<FileRequest> m_fileRequests;
};

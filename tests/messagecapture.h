#pragma once

#include <QStringList>
#include <QtGlobal>

// Collects every Qt message (warnings, debug lines of enabled categories) while it lives.
class MessageCapture final {
public:
    MessageCapture();
    ~MessageCapture();
    MessageCapture(const MessageCapture&) = delete;
    MessageCapture& operator=(const MessageCapture&) = delete;

    const QStringList& messages() const;
    bool contains(const QString& fragment) const;

private:
    QtMessageHandler m_previous;
};

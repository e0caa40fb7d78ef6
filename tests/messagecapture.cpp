#include "messagecapture.h"

namespace {
QStringList captured;
void collect(QtMsgType, const QMessageLogContext& context, const QString& message) {
    captured.append(context.category && qstrcmp(context.category, "default") != 0
                        ? QString::fromUtf8(context.category) + QStringLiteral(": ") + message
                        : message);
}
} // namespace

MessageCapture::MessageCapture() {
    captured.clear();
    m_previous = qInstallMessageHandler(collect);
}

MessageCapture::~MessageCapture() {
    qInstallMessageHandler(m_previous);
}

const QStringList& MessageCapture::messages() const {
    return captured;
}

bool MessageCapture::contains(const QString& fragment) const {
    for (const QString& message : captured) {
        if (message.contains(fragment))
            return true;
    }
    return false;
}

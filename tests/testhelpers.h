#pragma once

#include "errors.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <functional>

// The text of the Error a call raises, or "<no error>".
inline QString errorText(const std::function<void()>& call) {
    try {
        call();
    } catch (const Error& error) {
        return error.message();
    }
    return QStringLiteral("<no error>");
}

// A file's bytes, empty when it cannot be read.
inline QByteArray contentOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

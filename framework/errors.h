#pragma once

#include <QString>
#include <exception>
#include <string>

// An error with an operator-readable text; every failure the library raises on purpose is one of these.
class Error : public std::exception {
public:
    explicit Error(QString message) : m_message(std::move(message)), m_utf8(m_message.toStdString()) {}
    const QString& message() const { return m_message; }
    const char* what() const noexcept override { return m_utf8.c_str(); }

private:
    QString m_message;
    std::string m_utf8;
};

// A failure reported by the database driver; the text is the driver's own.
class DatabaseError final : public Error {
public:
    using Error::Error;
};

// "Stop without a message": ends an operation silently, the event-handler guard swallows it.
class Abort final : public std::exception {
public:
    const char* what() const noexcept override { return "Operation aborted"; }
};

// The text of any error the library raises or receives.
inline QString errorText(const std::exception& error) {
    if (const auto* own = dynamic_cast<const Error*>(&error))
        return own->message();
    return QString::fromUtf8(error.what());
}

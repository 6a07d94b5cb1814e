#pragma once

#include <QString>

#include <stdexcept>

// An edit that was refused or failed. The message is one sentence a user can read: what could
// not be done, to which file, and why. When an edit throws, the file is as it was before.
class RomError : public std::runtime_error {
public:
    explicit RomError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message) {}

    const QString& message() const { return m_message; }

private:
    QString m_message;
};

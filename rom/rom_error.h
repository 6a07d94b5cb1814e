#pragma once

#include <QString>

#include <stdexcept>

// An edit that was refused or failed. The message is one sentence a user can read: what could
// not be done, to which file, and why. When an edit throws, the file is as it was before,
// unless fileUnsure() says otherwise.
class RomError : public std::runtime_error {
public:
    explicit RomError(const QString& message, bool fileUnsure = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_fileUnsure(fileUnsure) {}

    const QString& message() const { return m_message; }
    // The write failed and so did putting the old bytes back: the file may hold a mix of both
    // (the message says so).
    bool fileUnsure() const { return m_fileUnsure; }

private:
    QString m_message;
    bool m_fileUnsure = false;
};

#pragma once

#include <stdexcept>
#include <string>

// An edit that was refused or failed. The message is one sentence a user can read (UTF-8):
// what could not be done, to which file, and why. When an edit throws, the file is as it was
// before, unless fileUnsure() says otherwise.
class RomError : public std::runtime_error {
public:
    explicit RomError(const std::string& message, bool fileUnsure = false)
        : std::runtime_error(message), m_fileUnsure(fileUnsure) {}

    std::string message() const { return what(); }
    // The write failed and so did putting the old bytes back: the file may hold a mix of both
    // (the message says so).
    bool fileUnsure() const { return m_fileUnsure; }

private:
    bool m_fileUnsure = false;
};

#include "console.h"

#include <windows.h>

#include <io.h>

bool writeToConsole(std::FILE* stream, const QString& text) {
    const auto console = reinterpret_cast<HANDLE>(::_get_osfhandle(::_fileno(stream)));
    DWORD mode = 0;
    if (console == INVALID_HANDLE_VALUE || !::GetConsoleMode(console, &mode))
        return false;
    std::fflush(stream);
    // A console line ends with CR LF, as a text-mode stream would write it.
    QString lines = text;
    lines.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const auto* characters = reinterpret_cast<const wchar_t*>(lines.utf16());
    qsizetype left = lines.size();
    while (left > 0) {
        DWORD written = 0;
        if (!::WriteConsoleW(console, characters, static_cast<DWORD>(left), &written, nullptr) ||
            written == 0)
            return true; // the console is gone; there is nobody left to tell
        characters += written;
        left -= written;
    }
    return true;
}

/*
 * Writes text to a stream through writeToConsole when the console takes it, and otherwise as UTF-8
 * bytes.
 */
#include "console.h"

void print(std::FILE* stream, const QString& text) {
    if (writeToConsole(stream, text))
        return;
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

void printToUser(const QStringList& lines) {
    QString text;
    for (const QString& line : lines)
        text += QStringLiteral("qob-cli: %1\n").arg(line);
    // An empty list writes nothing, not even a newline.
    if (!text.isEmpty())
        print(stderr, text);
}

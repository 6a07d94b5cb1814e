#pragma once

#include <QString>

#include <filesystem>

// Text from outside (a path, a typed name) as a message may quote it: always one line, and
// never longer than a reader can take in.

// The path as text, as the user gave it.
QString pathText(const std::filesystem::path& path);

// The path with the system's separators, every control character written as an escape
// ("\n", "\t", "\x1B", "\u2028"), so that a file name cannot break a message into two lines or
// turn the text around it.
QString shownPath(const std::filesystem::path& path);

// The text, escaped like a path, cut after its first maxCharacters characters with "…" when it
// is longer.
QString shownExcerpt(const QString& text, int maxCharacters);

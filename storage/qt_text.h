#pragma once

#include "base/utf8.h"

#include <QString>
#include <QStringList>

#include <string>
#include <string_view>
#include <vector>

// The core's texts (UTF-8) as the front ends' Qt strings, and back.
inline QString qtText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList qtLines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << qtText(line);
    return list;
}

// Each character as the argument holds it (a lone surrogate as U+FFFD).
inline std::string utf8Text(const QString& text) {
    return codePointsToUtf8(text.toStdU32String());
}

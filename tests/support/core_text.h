#pragma once

// The core's texts (UTF-8 std::string) and bytes (Bytes) as the tests' Qt types, and back, and
// std::string in QCOMPARE's failure messages.
#include "base/bytes.h"
#include "base/utf8.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTest>

#include <string>
#include <string_view>
#include <vector>

inline QByteArray qbytes(BytesView bytes) {
    return QByteArray(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

inline Bytes bytesOf(const QByteArray& bytes) {
    return Bytes(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

inline QString qtext(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// As QString::toUtf8() but for a lone surrogate, which becomes U+FFFD (as the program gets it).
inline std::string utf8(const QString& text) {
    return codePointsToUtf8(text.toStdU32String());
}

inline QStringList qlines(const std::vector<std::string>& lines) {
    QStringList list;
    for (const std::string& line : lines)
        list << qtext(line);
    return list;
}

namespace QTest {

// Text as QString prints it; bytes that are not UTF-8 as QByteArray prints them.
template <> inline char* toString(const std::string& text) {
    const QString decoded = qtext(text);
    if (decoded.toUtf8() == qbytes(text))
        return toPrettyUnicode(decoded);
    return toPrettyCString(text.data(), static_cast<qsizetype>(text.size()));
}

template <> inline char* toString(const std::vector<std::string>& lines) {
    return toString(qlines(lines));
}

} // namespace QTest

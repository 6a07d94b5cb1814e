#include "message_text.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Characters that move the text around them rather than show something: C0 and C1 controls,
// line and paragraph separators, and the marks that turn the writing direction.
bool isControl(char32_t ch) {
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F))
        return true;
    if (ch == 0x2028 || ch == 0x2029 || ch == 0x200E || ch == 0x200F || ch == 0x061C)
        return true;
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069);
}

void appendEscaped(QString& out, char32_t ch) {
    switch (ch) {
    case U'\n':
        out += QLatin1String("\\n");
        return;
    case U'\r':
        out += QLatin1String("\\r");
        return;
    case U'\t':
        out += QLatin1String("\\t");
        return;
    default:
        break;
    }
    if (!isControl(ch)) {
        out += QString::fromUcs4(&ch, 1);
        return;
    }
    const QString digits = QString::number(uint(ch), 16).toUpper();
    out += ch <= 0xFF ? QLatin1String("\\x") + digits.rightJustified(2, u'0')
                      : QLatin1String("\\u") + digits.rightJustified(4, u'0');
}

QString escaped(const QList<uint>& characters, qsizetype count) {
    QString out;
    out.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        appendEscaped(out, characters[i]);
    return out;
}

} // namespace

QString pathText(const std::filesystem::path& path) {
    return QFileInfo(path).filePath();
}

QString shownPath(const std::filesystem::path& path) {
    const QList<uint> characters = QDir::toNativeSeparators(pathText(path)).toUcs4();
    return escaped(characters, characters.size());
}

QString shownExcerpt(const QString& text, int maxCharacters) {
    // A character takes at most two UTF-16 units, so this head holds more than maxCharacters
    // characters whenever the text does, without converting all of a very long text.
    const QList<uint> head = text.left(2 * qsizetype(maxCharacters) + 2).toUcs4();
    if (head.size() <= maxCharacters)
        return escaped(head, head.size());
    return escaped(head, maxCharacters) + QChar(0x2026);
}

#include "base/shown_text.h"

#include "base/text_fill.h"
#include "base/utf8.h"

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

void appendEscaped(std::string& out, char32_t ch) {
    switch (ch) {
    case U'\n':
        out += "\\n";
        return;
    case U'\r':
        out += "\\r";
        return;
    case U'\t':
        out += "\\t";
        return;
    default:
        break;
    }
    if (!isControl(ch)) {
        out += codePointsToUtf8(std::u32string_view(&ch, 1));
        return;
    }
    out += ch <= 0xFF ? "\\x" + hexDigits(ch, 2) : "\\u" + hexDigits(ch, 4);
}

std::string escaped(std::u32string_view characters) {
    std::string out;
    out.reserve(characters.size());
    for (const char32_t ch : characters)
        appendEscaped(out, ch);
    return out;
}

} // namespace

std::string shownText(std::string_view text) {
    return escaped(utf8ToCodePoints(text));
}

std::string shownExcerpt(std::string_view text, int maxCharacters) {
    // A character takes at most four bytes, so this head holds more than maxCharacters
    // characters whenever the text does, without converting all of a very long text. A
    // character cut in two at the head's end lies past the characters shown.
    const auto most = static_cast<std::size_t>(maxCharacters);
    const std::u32string head = utf8ToCodePoints(text.substr(0, 4 * most + 4));
    if (head.size() <= most)
        return escaped(head);
    return escaped(std::u32string_view(head).substr(0, most)) + "\u2026";
}

#include "base/word_match.h"

#include "base/utf8.h"

namespace {

// The character as case folding leaves it, for those that fold into ASCII.
char32_t folded(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z')
        return ch - U'A' + U'a';
    if (ch == 0x212A) // KELVIN SIGN
        return U'k';
    if (ch == 0x017F) // LATIN SMALL LETTER LONG S
        return U's';
    return ch;
}

} // namespace

bool namesWord(std::string_view text, std::string_view word) {
    const std::u32string characters = utf8ToCodePoints(text);
    if (characters.size() != word.size())
        return false;
    for (std::size_t i = 0; i < word.size(); ++i)
        if (folded(characters[i]) != folded(static_cast<unsigned char>(word[i])))
            return false;
    return true;
}

/*
 * Small text helpers for the program's messages: filling numbered places, writing hex digits and
 * joining texts.
 */
#include "base/text_fill.h"

std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> texts) {
    std::string out;
    out.reserve(pattern.size() + 32);
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char ch = pattern[at];
        // Only a '%' followed by a digit from 1 to 9 is a place; a '%' at the end, or "%0", is
        // copied as it is.
        if (ch == '%' && at + 1 < pattern.size() && pattern[at + 1] >= '1' &&
            pattern[at + 1] <= '9') {
            // "%3" gives place 2, the third text; with only two texts given, it stays "%3".
            const auto place = static_cast<std::size_t>(pattern[at + 1] - '1');
            if (place < texts.size()) {
                out += *(texts.begin() + place);
                // Skips the digit so that it is not copied as well.
                ++at;
                continue;
            }
        }
        out += ch;
    }
    return out;
}

std::string hexDigits(std::uint64_t value, int width) {
    std::string digits;
    // A do-while loop, so that a value of 0 still gives one digit.
    do {
        digits.insert(digits.begin(), "0123456789ABCDEF"[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    if (static_cast<int>(digits.size()) < width)
        digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
    return digits;
}

std::string joined(const std::vector<std::string>& texts, std::string_view separator) {
    std::string out;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0)
            out += separator;
        out += texts[i];
    }
    return out;
}

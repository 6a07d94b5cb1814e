/*
 * Converts between UTF-8 bytes and code points. The decoder reads a lead byte and from it picks
 * the count of continuation bytes and the least value that needs them. On any broken sequence it
 * emits U+FFFD for the lead byte alone and resumes at the next byte. The encoder writes each code
 * point in its shortest form, replacing values that UTF-8 cannot carry.
 */
#include "base/utf8.h"

#include <cstdint>

namespace {

constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;

bool isSurrogate(char32_t ch) {
    return ch >= 0xD800 && ch <= 0xDFFF;
}

bool isContinuation(std::uint8_t byte) {
    return (byte & 0xC0) == 0x80;
}

} // namespace

std::u32string utf8ToCodePoints(std::string_view bytes) {
    std::u32string codePoints;
    codePoints.reserve(bytes.size());
    std::size_t at = 0;
    while (at < bytes.size()) {
        const auto lead = static_cast<std::uint8_t>(bytes[at++]);
        if (lead < 0x80) {
            codePoints.push_back(lead);
            continue;
        }
        // How many continuation bytes follow, the smallest value that needs them all, and the
        // value's bits in the lead byte.
        std::size_t following = 0;
        char32_t least = 0;
        char32_t ch = 0;
        // C0 and C1 are left out of the two-byte range because they could only begin overlong
        // forms.
        if (lead >= 0xC2 && lead <= 0xDF) {
            following = 1;
            least = 0x80;
            ch = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            following = 2;
            least = 0x800;
            ch = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            following = 3;
            least = 0x10000;
            ch = lead & 0x07;
        } else {
            codePoints.push_back(kReplacement);
            continue;
        }
        // Checked first, so the loop never reads past the end; a short tail makes the sequence
        // broken.
        bool whole = bytes.size() - at >= following;
        for (std::size_t k = 0; whole && k < following; ++k) {
            const auto byte = static_cast<std::uint8_t>(bytes[at + k]);
            whole = isContinuation(byte);
            ch = (ch << 6) | (byte & 0x3F);
        }
        // The check against least rejects overlong forms: E0 80 80 decodes to 0, which is below
        // 0x800.
        if (!whole || ch < least || isSurrogate(ch) || ch > kLastCodePoint) {
            // Only the lead byte is taken: what follows it is decoded anew.
            codePoints.push_back(kReplacement);
            continue;
        }
        codePoints.push_back(ch);
        // Moves past the continuation bytes only once the sequence has proved whole.
        at += following;
    }
    return codePoints;
}

std::string codePointsToUtf8(std::u32string_view codePoints) {
    std::string bytes;
    bytes.reserve(codePoints.size());
    for (char32_t ch : codePoints) {
        // Replaced before encoding, so that the output stays valid UTF-8.
        if (isSurrogate(ch) || ch > kLastCodePoint)
            ch = kReplacement;
        if (ch < 0x80) {
            bytes.push_back(static_cast<char>(ch));
        } else if (ch < 0x800) {
            bytes.push_back(static_cast<char>(0xC0 | (ch >> 6)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else if (ch < 0x10000) {
            // U+20AC gives E2 82 AC: 0xE0|0x2, then 0x80|0x02, then 0x80|0x2C.
            bytes.push_back(static_cast<char>(0xE0 | (ch >> 12)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        } else {
            bytes.push_back(static_cast<char>(0xF0 | (ch >> 18)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 12) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | ((ch >> 6) & 0x3F)));
            bytes.push_back(static_cast<char>(0x80 | (ch & 0x3F)));
        }
    }
    return bytes;
}

#pragma once

#include <string>
#include <string_view>

// UTF-8 bytes as code points, as Qt 6.4's UTF-8 decoder gives them when it keeps an initial
// byte order mark (QStringDecoder::Flag::ConvertInitialBom): the core's texts come decoded
// already, so that a text's first character is never taken for a mark and dropped:
// - a byte order mark (EF BB BF) is U+FEFF, at the start as anywhere else;
// - a byte that does not begin a well-formed sequence is U+FFFD, and decoding goes on at the
//   next byte, so that each byte of a broken sequence is a U+FFFD of its own. Broken are: a
//   continuation byte (80 to BF) where a sequence should begin; the bytes C0, C1 and F5 to FF
//   (which begin only overlong forms, values past U+10FFFF, and the old 5- and 6-byte forms);
//   a sequence cut short by the end of the bytes or by a byte that does not continue it; an
//   overlong form; a surrogate (ED A0 80 to ED BF BF); a value past U+10FFFF.
// Noncharacters (U+FFFE, U+FFFF, U+FDD0...) and U+0000 are code points like any other.
std::u32string utf8ToCodePoints(std::string_view bytes);

// Code points as UTF-8 bytes, with no byte order mark. A value that UTF-8 cannot carry (a
// surrogate, or above U+10FFFF) is written as U+FFFD. For every other code point this is what
// QString::fromUcs4(...).toUtf8() gives (which writes a lone surrogate as '?').
std::string codePointsToUtf8(std::u32string_view codePoints);

#pragma once

// The upper case of one code point, as QChar::toUpper(char32_t) of Qt 6.4 gives it: the simple
// mapping of Unicode 14.0, so that a text upper-cased code point by code point keeps its length.
// A code point with no upper case of its own, one that is not assigned, a surrogate and a value
// above U+10FFFF come back unchanged. Takes a binary search in a table of some 200 entries.
char32_t upperCase(char32_t ch);

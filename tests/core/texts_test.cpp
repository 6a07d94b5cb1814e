// The core's words and characters: sentences filled in, quoted text, upper case and UTF-8 as the
// window's toolkit has them, the checksums.
#include "base/checksums.h"
#include "base/shown_text.h"
#include "base/text_fill.h"
#include "base/upper_case.h"
#include "base/utf8.h"
#include "base/word_match.h"
#include "core_check.h"

CORE_TEST(sentencesAreFilledInOnePass) {
    CHECK_EQUAL(fillIn("%1 has %2.", {"BEARS", "9"}), std::string("BEARS has 9."));
    // A text that holds a place of its own is never filled again.
    CHECK_EQUAL(fillIn("\"%1\" and %2", {"%2", "x"}), std::string("\"%2\" and x"));
    CHECK_EQUAL(fillIn("%3 %", {"a"}), std::string("%3 %"));
    CHECK_EQUAL(hexDigits(0x2D, 2), std::string("2D"));
    CHECK_EQUAL(hexDigits(0x2, 2), std::string("02"));
    CHECK_EQUAL(hexDigits(0x2C68F), std::string("2C68F"));
    CHECK_EQUAL(joined({"a", "b", "c"}, ", "), std::string("a, b, c"));
    CHECK_EQUAL(joined({}, ", "), std::string());
}

CORE_TEST(quotedTextStaysOnOneLine) {
    const struct {
        const char* text;
        const char* shown;
    } rows[] = {
        {"tsb.nes", "tsb.nes"},
        {"a\nb\tc\r", R"(a\nb\tc\r)"},
        {"\x1B[31m", R"(\x1B[31m)"},
        {"line\xE2\x80\xA8sep", R"(line\u2028sep)"}, // U+2028
        {"\xE2\x80\xAE"
         "evil",
         R"(\u202Eevil)"},              // right-to-left override
        {"caf\xC3\xA9", "caf\xC3\xA9"}, // é stays
        {"\xC2\x85", R"(\x85)"},        // a C1 control
    };
    for (const auto& row : rows)
        CHECK_EQUAL_ROW(shownText(row.text), std::string(row.shown), row.text);
    CHECK_EQUAL(shownExcerpt("ABCDEFGHIJ", 4), std::string("ABCD\xE2\x80\xA6"));
    CHECK_EQUAL(shownExcerpt("ABCD", 4), std::string("ABCD"));
    CHECK_EQUAL(shownExcerpt("\xC3\xA9\xC3\xA9\xC3\xA9", 2),
                std::string("\xC3\xA9\xC3\xA9\xE2\x80\xA6"));
}

CORE_TEST(upperCaseIsTheSimpleMapping) {
    const struct {
        char32_t from;
        char32_t to;
    } rows[] = {
        {U'a', U'A'},       {U'z', U'Z'},         {U'A', U'A'}, {U'1', U'1'}, {0xE9, 0xC9}, // é
        {0xFF, 0x178},                                                                      // ÿ
        {0xDF, 0xDF},       // ß has no single upper case
        {0x3C2, 0x3A3},     // final sigma
        {0x1C6, 0x1C4},     // dž
        {0x1C5, 0x1C4},     // Dž
        {0x131, U'I'},      // dotless i
        {0x10428, 0x10400}, // Deseret, beyond 16 bits
        {0xD800, 0xD800},   {0x110000, 0x110000},
    };
    for (const auto& row : rows)
        CHECK_EQUAL_ROW(static_cast<std::uint32_t>(upperCase(row.from)),
                        static_cast<std::uint32_t>(row.to), std::to_string(row.from));
}

CORE_TEST(utf8RoundTrips) {
    const std::u32string text = U"Bears \u00E9\u4E2D\U0001F600";
    CHECK(utf8ToCodePoints(codePointsToUtf8(text)) == text);
    // Each byte of a broken sequence is a replacement character of its own.
    CHECK(utf8ToCodePoints("a\xC3") == U"a\uFFFD");
    CHECK(utf8ToCodePoints("\xC0\x80") == U"\uFFFD\uFFFD");
    CHECK(utf8ToCodePoints("\xED\xA0\x80") == U"\uFFFD\uFFFD\uFFFD");
    CHECK(codePointsToUtf8(std::u32string(1, char32_t(0xD800))) == "\xEF\xBF\xBD");
}

CORE_TEST(wordsMatchInAnyCase) {
    CHECK(namesWord("LEFT", "left"));
    CHECK(namesWord("Light Blue", "light blue"));
    CHECK(namesWord("dar\xE2\x84\xAA blue", "dark blue")); // the Kelvin sign folds to k
    CHECK(!namesWord("lef", "left"));
    CHECK(!namesWord("l\xC3\xA9"
                     "ft",
                     "left"));
}

CORE_TEST(checksumsAreTheStandardOnes) {
    CHECK_EQUAL(crc32Of("123456789"), std::uint32_t{0xCBF43926});
    CHECK_EQUAL(crc32Of(""), std::uint32_t{0});
    CHECK_EQUAL(sha1HexOf("abc"), std::string("a9993e364706816aba3e25717850c26c9cd0d89d"));
    CHECK_EQUAL(sha1HexOf(""), std::string("da39a3ee5e6b4b0d3255bfef95601890afd80709"));
}

// The core's upper case and UTF-8, which use no Qt, against what Qt gives: QChar::toUpper for
// every code point, QString::fromUtf8 for well-formed, broken and random bytes.
#include "base/upper_case.h"
#include "base/utf8.h"

#include <QtTest>

#include <random>

namespace {

// Code points as hex numbers separated by spaces, for comparisons that show where they differ.
QString hexList(const std::u32string& codePoints) {
    // Each code point becomes upper-case hex with no leading zeros, so U+00E9 is "E9", and the
    // numbers are joined by single spaces: the form the data rows give.
    QStringList numbers;
    for (char32_t ch : codePoints)
        numbers.append(QString::number(ch, 16).toUpper());
    return numbers.join(u' ');
}

// The overload for the list that QString::toUcs4 returns, copied into a u32string so that both
// decoders' results are formatted by the same code.
QString hexList(const QList<uint>& codePoints) {
    return hexList(std::u32string(codePoints.cbegin(), codePoints.cend()));
}

// Bytes as upper-case hex pairs separated by spaces, as "61 EF BF BD 62", for failure messages and
// for comparing encoded output.
QString hexBytes(const QByteArray& bytes) {
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// What Qt's UTF-8 decoder makes of the bytes, keeping an initial byte order mark.
QString qtDecoded(const QByteArray& bytes) {
    // ConvertInitialBom keeps a leading byte order mark as U+FEFF instead of dropping it, which is
    // what the rows expect of both decoders. Stateless makes each call decode on its own, so a
    // sequence cut short at the end becomes replacement characters rather than being held for a
    // later call.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    const QString text = decoder(bytes);
    // toUcs4 gives the text as code points, so a pair of UTF-16 surrogates that Qt formed counts
    // as one value, as utf8ToCodePoints gives it.
    return hexList(text.toUcs4());
}

// Bytes made of the pieces UTF-8 goes wrong with: lone continuation bytes, lead bytes of every
// kind, sequences of 2 to 4 bytes for any value up to 21 bits (overlong, surrogates and past
// U+10FFFF among them), byte order marks, some cut short; and plain ASCII and random bytes.
QByteArray trickyBytes(std::mt19937& random) {
    // Leads that can start a well-formed sequence stand beside leads that never can (C0, C1 and F5
    // to FF). E0, ED, F0 and F4 are the leads whose second byte has a narrowed range.
    static const std::uint8_t kLeads[] = {0xC0, 0xC1, 0xC2, 0xDF, 0xE0, 0xE1, 0xED, 0xEE, 0xEF,
                                          0xF0, 0xF3, 0xF4, 0xF5, 0xF7, 0xF8, 0xFC, 0xFE, 0xFF};
    QByteArray bytes;
    // Zero to eleven pieces, so the empty input is among those tried.
    const unsigned pieces = random() % 12;
    for (unsigned n = 0; n < pieces; ++n) {
        QByteArray piece;
        // Cases 0 to 4 give one arbitrary byte, one printable ASCII byte (0x20 to 0x7E), one
        // continuation byte (0x80 to 0xBF), one lead from kLeads, or a byte order mark. Cases 5
        // and 6 both encode a value, so full sequences come up twice as often as any other kind.
        switch (random() % 7) {
        case 0:
            piece.append(static_cast<char>(random() % 256));
            break;
        case 1:
            piece.append(static_cast<char>(0x20 + random() % 0x5F));
            break;
        case 2:
            piece.append(static_cast<char>(0x80 + random() % 0x40));
            break;
        case 3:
            piece.append(static_cast<char>(kLeads[random() % std::size(kLeads)]));
            break;
        case 4:
            piece = "\xEF\xBB\xBF";
            break;
        default: {
            // The value may hold up to 21 bits, but the first byte keeps only what fits its length
            // (5, 4 or 3 bits, from 0x7F >> length). Higher bits are dropped, and small values in
            // long forms become overlong. Example: 0x20AC with length 3 gives E0|2 = E2, then 82
            // and AC.
            const std::uint32_t value = random() % 0x200000;
            const unsigned length = 2 + random() % 3;
            const std::uint8_t marks[] = {0, 0, 0xC0, 0xE0, 0xF0};
            piece.append(static_cast<char>(marks[length] |
                                           ((value >> (6 * (length - 1))) & (0x7FU >> length))));
            // k-- > 0 runs k from length - 2 down to 0, placing six bits in each continuation
            // byte, from the most significant bits to the least.
            for (unsigned k = length - 1; k-- > 0;)
                piece.append(static_cast<char>(0x80 | ((value >> (6 * k)) & 0x3F)));
            break;
        }
        }
        // One piece in four of two or more bytes loses 1 to size - 1 bytes from its end, so at
        // least its first byte stays.
        if (piece.size() > 1 && random() % 4 == 0)
            piece.chop(1 + static_cast<int>(random() % (piece.size() - 1)));
        bytes.append(piece);
    }
    return bytes;
}

} // namespace

class TestUpperCase : public QObject {
    Q_OBJECT

private slots:
    void tableIsOfQtsUnicodeVersion();
    void everyCodePointAsQt();
    void knownUpperCases_data();
    void knownUpperCases();
    void decodesAsQt_data();
    void decodesAsQt();
    void randomBytesDecodeAsQt();
    void everyCodePointEncodesAsQt();
    void unencodableBecomesReplacement_data();
    void unencodableBecomesReplacement();
};

// The table holds the characters of Unicode 14.0: a Qt of another version needs it made again
// (tools/generate-upper-case VERSION).
void TestUpperCase::tableIsOfQtsUnicodeVersion() {
    QCOMPARE(QChar::currentUnicodeVersion(), QChar::Unicode_14_0);
}

void TestUpperCase::everyCodePointAsQt() {
    QStringList differences;
    // The scan always covers every code point up to U+10FFFF, a value char32_t holds without
    // wrapping. Only the first 20 mismatches are kept, so the failure message stays readable.
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch) {
        const char32_t ours = upperCase(ch);
        const char32_t qts = QChar::toUpper(ch);
        if (ours != qts && differences.size() < 20)
            differences.append(QStringLiteral("U+%1: %2, Qt %3")
                                   .arg(QString::number(ch, 16).toUpper(),
                                        QString::number(ours, 16).toUpper(),
                                        QString::number(qts, 16).toUpper()));
    }
    QVERIFY2(differences.isEmpty(), qPrintable(differences.join(QStringLiteral("; "))));
}

void TestUpperCase::knownUpperCases_data() {
    QTest::addColumn<uint>("ch");
    QTest::addColumn<uint>("upper");
    QTest::newRow("a") << 0x61U << 0x41U;
    QTest::newRow("z") << 0x7AU << 0x5AU;
    QTest::newRow("A stays") << 0x41U << 0x41U;
    QTest::newRow("digit stays") << 0x35U << 0x35U;
    QTest::newRow("e acute") << 0xE9U << 0xC9U;
    QTest::newRow("y diaeresis, far") << 0xFFU << 0x178U;
    QTest::newRow("micro sign to Greek mu") << 0xB5U << 0x39CU;
    QTest::newRow("sharp s stays (SS is two)") << 0xDFU << 0xDFU;
    QTest::newRow("dotless i") << 0x131U << 0x49U;
    QTest::newRow("a macron, every other") << 0x101U << 0x100U;
    QTest::newRow("A macron stays") << 0x100U << 0x100U;
    QTest::newRow("dz title case") << 0x1C5U << 0x1C4U;
    QTest::newRow("final sigma") << 0x3C2U << 0x3A3U;
    QTest::newRow("Cyrillic ya") << 0x44FU << 0x42FU;
    QTest::newRow("alpha with psili and ypogegrammeni stays") << 0x1F80U << 0x1F80U;
    QTest::newRow("alpha with ypogegrammeni stays") << 0x1FB3U << 0x1FB3U;
    QTest::newRow("Georgian mkhedruli") << 0x10D0U << 0x1C90U;
    QTest::newRow("Deseret, past the BMP") << 0x10428U << 0x10400U;
    QTest::newRow("Vithkuqi, Unicode 14.0") << 0x10597U << 0x10570U;
    QTest::newRow("Adlam") << 0x1E922U << 0x1E900U;
    QTest::newRow("fullwidth a") << 0xFF41U << 0xFF21U;
    QTest::newRow("surrogate stays") << 0xD800U << 0xD800U;
    QTest::newRow("last code point stays") << 0x10FFFFU << 0x10FFFFU;
    QTest::newRow("past the last code point stays") << 0x110000U << 0x110000U;
    QTest::newRow("largest value stays") << 0xFFFFFFFFU << 0xFFFFFFFFU;
}

void TestUpperCase::knownUpperCases() {
    QFETCH(uint, ch);
    QFETCH(uint, upper);
    // Both our table and Qt are held to the row's value, so a row pins a known result that the
    // full scan only checks for agreement.
    QCOMPARE(uint(upperCase(ch)), upper);
    QCOMPARE(uint(QChar::toUpper(char32_t(ch))), upper);
}

void TestUpperCase::decodesAsQt_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("codePoints"); // as hexList writes them
    // Each row's expected code points are written in hexList's form, so one string checks both
    // decoders.
    auto row = [](const char* name, const QByteArray& bytes, const char* codePoints) {
        QTest::newRow(name) << bytes << QString::fromLatin1(codePoints);
    };
    row("empty", "", "");
    row("ASCII", "QOB 1", "51 4F 42 20 31");
    row("NUL inside", QByteArray("a\0b", 3), "61 0 62");
    row("two bytes", "\xC3\xA9", "E9");
    row("three bytes", "\xE2\x82\xAC", "20AC");
    row("four bytes", "\xF0\x9F\x98\x80", "1F600");
    row("smallest of two bytes", "\xC2\x80", "80");
    row("smallest of three bytes", "\xE0\xA0\x80", "800");
    row("smallest of four bytes", "\xF0\x90\x80\x80", "10000");
    row("last code point", "\xF4\x8F\xBF\xBF", "10FFFF");
    row("before the surrogates", "\xED\x9F\xBF", "D7FF");
    row("after the surrogates", "\xEE\x80\x80", "E000");
    row("noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF\xEF\xB7\x90", "FFFE FFFF FDD0");
    row("replacement character", "\xEF\xBF\xBD", "FFFD");
    row("byte order mark first",
        "\xEF\xBB\xBF"
        "a",
        "FEFF 61");
    row("byte order mark alone", "\xEF\xBB\xBF", "FEFF");
    row("two byte order marks", "\xEF\xBB\xBF\xEF\xBB\xBF", "FEFF FEFF");
    row("byte order mark inside", "a\xEF\xBB\xBF", "61 FEFF");
    // In the rows that follow, each byte of a sequence that cannot be completed becomes its own
    // U+FFFD, as the overlong and surrogate rows show. A sequence broken by ASCII or by a lead
    // byte ends before that byte, which is then read afresh.
    row("byte order mark cut short", "\xEF\xBB", "FFFD FFFD");
    row("lone continuation", "\x80", "FFFD");
    row("continuations",
        "a\x80\xBF"
        "b",
        "61 FFFD FFFD 62");
    row("overlong of two bytes", "\xC0\x80", "FFFD FFFD");
    row("overlong C1", "\xC1\xBF", "FFFD FFFD");
    row("overlong of three bytes", "\xE0\x9F\xBF", "FFFD FFFD FFFD");
    row("overlong of four bytes", "\xF0\x8F\xBF\xBF", "FFFD FFFD FFFD FFFD");
    row("high surrogate", "\xED\xA0\x80", "FFFD FFFD FFFD");
    row("low surrogate", "\xED\xBF\xBF", "FFFD FFFD FFFD");
    // Surrogates encoded one by one are never joined into a pair: each of the six bytes is
    // replaced.
    row("surrogate pair", "\xED\xA0\xBD\xED\xB8\x80", "FFFD FFFD FFFD FFFD FFFD FFFD");
    row("past the last code point", "\xF4\x90\x80\x80", "FFFD FFFD FFFD FFFD");
    row("F5 lead", "\xF5\x80\x80\x80", "FFFD FFFD FFFD FFFD");
    row("five bytes", "\xF8\x88\x80\x80\x80", "FFFD FFFD FFFD FFFD FFFD");
    row("six bytes", "\xFC\x84\x80\x80\x80\x80", "FFFD FFFD FFFD FFFD FFFD FFFD");
    row("FE and FF", "\xFE\xFF", "FFFD FFFD");
    row("two bytes cut short at the end", "a\xC3", "61 FFFD");
    row("three bytes cut short at the end", "\xE2\x82", "FFFD FFFD");
    row("four bytes cut short at the end", "\xF0\x9F\x98", "FFFD FFFD FFFD");
    row("three bytes broken by ASCII",
        "\xE2\x82"
        "A",
        "FFFD FFFD 41");
    row("four bytes broken by ASCII",
        "\xF0\x9F"
        "A\x80",
        "FFFD FFFD 41 FFFD");
    // The first C3 is cut short by the second, which then starts a well-formed U+00E9.
    row("broken by a lead byte", "\xC3\xC3\xA9", "FFFD E9");
    // Forty ASCII bytes come before the cut-short sequence, so the end of input is reached only
    // after a long plain run.
    row("ASCII run then cut short", QByteArray(40, 'a') + "\xE2\x82",
        "61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 61 "
        "61 61 61 61 61 61 61 61 61 61 61 61 FFFD FFFD");
}

void TestUpperCase::decodesAsQt() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, codePoints);
    QCOMPARE(hexList(utf8ToCodePoints(viewOf(bytes))), codePoints);
    QCOMPARE(qtDecoded(bytes), codePoints);
}

void TestUpperCase::randomBytesDecodeAsQt() {
    // A fixed seed gives the same 5000 inputs on every run, so a failure can be repeated; its
    // message shows the bytes and both results.
    std::mt19937 random(20240601);
    for (int n = 0; n < 5000; ++n) {
        const QByteArray bytes = trickyBytes(random);
        const QString ours = hexList(utf8ToCodePoints(viewOf(bytes)));
        QVERIFY2(ours == qtDecoded(bytes),
                 qPrintable(
                     QStringLiteral("%1: %2, Qt %3").arg(hexBytes(bytes), ours, qtDecoded(bytes))));
    }
}

// Every code point but the surrogates in one text (which does not begin with a byte order
// mark): written as Qt writes it, and read back whole.
void TestUpperCase::everyCodePointEncodesAsQt() {
    // The surrogates D800 to DFFF are left out because UTF-8 encodes none of them, which leaves
    // 1,112,064 code points. The text starts at U+0000, so no byte order mark comes first.
    std::u32string all;
    for (char32_t ch = 0; ch <= 0x10FFFF; ++ch)
        if (ch < 0xD800 || ch > 0xDFFF)
            all.push_back(ch);
    const std::string bytes = codePointsToUtf8(all);
    const QByteArray qts =
        QString::fromUcs4(all.data(), static_cast<qsizetype>(all.size())).toUtf8();
    // Our encoding must match Qt's byte for byte, and decoding it must give back every code point,
    // in order.
    QVERIFY(bytes == viewOf(qts));
    QVERIFY(utf8ToCodePoints(bytes) == all);
}

void TestUpperCase::unencodableBecomesReplacement_data() {
    QTest::addColumn<uint>("ch");
    QTest::newRow("high surrogate") << 0xD800U;
    QTest::newRow("low surrogate") << 0xDFFFU;
    QTest::newRow("past the last code point") << 0x110000U;
    QTest::newRow("largest value") << 0xFFFFFFFFU;
}

void TestUpperCase::unencodableBecomesReplacement() {
    QFETCH(uint, ch);
    // The unencodable value sits between two letters, so the test also shows that its neighbours
    // come through unchanged. The middle becomes U+FFFD, whose UTF-8 is EF BF BD.
    const std::u32string text{U'a', static_cast<char32_t>(ch), U'b'};
    QCOMPARE(hexBytes(QByteArray::fromStdString(codePointsToUtf8(text))),
             QStringLiteral("61 EF BF BD 62"));
}

QTEST_GUILESS_MAIN(TestUpperCase)
#include "test_upper_case.moc"

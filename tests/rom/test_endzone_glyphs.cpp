// The twelve tiles each character draws with, in both end zones.
#include "game/endzone_glyphs.h"

#include <QtTest>

namespace {

// Splits the text at single spaces and reads each word as base-16, so "38 25 …" gives codes 0x38,
// 0x25 and so on; in a debug build any count other than twelve stops the test at the assertion.
Glyph parse(const char* hex) {
    const QList<QByteArray> words = QByteArray(hex).split(' ');
    Q_ASSERT(words.size() == 12);
    Glyph glyph{};
    for (int i = 0; i < 12; ++i)
        glyph[i] = static_cast<TileCode>(words[i].toUInt(nullptr, 16));
    return glyph;
}

// Prints the twelve codes as upper-case hex with single spaces, the same form as the table rows,
// so a failed comparison shows tile lists side by side; it reads twelve bytes of storage, which
// matches the codes only while TileCode is one byte wide.
QByteArray show(const Glyph& glyph) {
    return QByteArray(reinterpret_cast<const char*>(glyph.data()), 12).toHex(' ').toUpper();
}

} // namespace

class TestEndzoneGlyphs : public QObject {
    Q_OBJECT

private slots:
    void lookUp_data();
    void lookUp();
    void readBack_data();
    void readBack();
    void unknownGlyphsReadAsNothing();
};

void TestEndzoneGlyphs::lookUp_data() {
    QTest::addColumn<char32_t>("character");
    QTest::addColumn<QByteArray>("left");
    QTest::addColumn<QByteArray>("right");

    // Every character that has no row is expected to come back as this one glyph on both sides,
    // whether it is a digit, a sign, lower case or outside the BMP.
    const char* blank = "02 02 02 02 02 02 02 02 02 02 02 02";
    QTest::newRow("A") << U'A' << QByteArray("38 25 25 25 25 2D 3A 27 32 27 27 2C")
                       << QByteArray("38 30 30 25 30 2D 39 32 32 32 32 2F");
    QTest::newRow("M, the widest") << U'M' << QByteArray("20 21 24 25 25 2D 22 23 26 27 27 2C")
                                   << QByteArray("38 30 30 31 34 35 39 32 32 33 36 37");
    QTest::newRow("Y, the last letter") << U'Y' << QByteArray("25 25 39 34 34 35 27 27 3B 36 36 37")
                                        << QByteArray("20 21 21 2C 30 30 22 23 23 2E 32 32");
    QTest::newRow("full stop") << U'.' << QByteArray("02 02 02 02 02 02 02 02 02 02 02 2C")
                               << QByteArray("38 02 02 02 02 02 02 02 02 02 02 02");
    QTest::newRow("W has no tiles") << U'W' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("Z has no row") << U'Z' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("space") << U' ' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("digit") << U'7' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("hyphen") << U'-' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("lower case is not looked up") << U'a' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("accented capital") << U'É' << QByteArray(blank) << QByteArray(blank);
    // Only the low byte of U+0141 is 'A': the lookup must compare whole characters.
    QTest::newRow("Ł, not A") << U'\u0141' << QByteArray(blank) << QByteArray(blank);
    QTest::newRow("outside the BMP") << U'\U0001F3C8' << QByteArray(blank) << QByteArray(blank);
}

void TestEndzoneGlyphs::lookUp() {
    QFETCH(char32_t, character);
    QFETCH(QByteArray, left);
    QFETCH(QByteArray, right);

    // The first two comparisons pass both sides through parse and show, so they check the codes;
    // the last two compare with the rows as written, so a row must itself be upper case with
    // single spaces.
    QCOMPARE(show(changeletter(character)), show(parse(left)));
    QCOMPARE(show(changerightletter(character)), show(parse(right)));
    QCOMPARE(show(changeletter(character)), left);
    QCOMPARE(show(changerightletter(character)), right);
}

void TestEndzoneGlyphs::readBack_data() {
    QTest::addColumn<char32_t>("written");
    QTest::addColumn<char32_t>("read");

    // Twenty-five rows, A to Y; W is expected to read as a space because its glyph is the blank
    // one, and char(ch) is exact here since every row name is ASCII.
    for (char32_t ch = U'A'; ch <= U'Y'; ++ch)
        QTest::addRow("%c", char(ch)) << ch << (ch == U'W' ? U' ' : ch);
    QTest::newRow("full stop") << U'.' << U'.';
    QTest::newRow("space") << U' ' << U' ';
    QTest::newRow("Z, no row: a gap") << U'Z' << U' ';
    QTest::newRow("digit: a gap") << U'7' << U' ';
}

// Every glyph the writer draws reads back as its character; W and every character without a
// row leave twelve blanks, which read as a space.
void TestEndzoneGlyphs::readBack() {
    QFETCH(char32_t, written);
    QFETCH(char32_t, read);

    // Each side's glyph is read with that side's own table; reading across sides is checked in
    // unknownGlyphsReadAsNothing.
    for (const EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right}) {
        const auto letter = side == EndzoneSide::Left ? changeletter : changerightletter;
        const auto back = characterFor(side, letter(written));
        QVERIFY(back.has_value());
        QCOMPARE(*back, read);
    }
}

void TestEndzoneGlyphs::unknownGlyphsReadAsNothing() {
    // A letter's halves swapped, a glyph of the other side, one tile off, all zeros.
    const Glyph a = changeletter(U'A');
    // Left uninitialised because the two copies below overwrite all twelve codes: the second six
    // of A go first and the first six go last.
    Glyph swapped;
    std::copy(a.begin() + 6, a.end(), swapped.begin());
    std::copy(a.begin(), a.begin() + 6, swapped.begin() + 6);
    Glyph oneOff = a;
    // In A's left glyph code 11 is 0x2C, so this differs from a known glyph in one tile only.
    oneOff[11] = 0x2D;
    for (const Glyph& glyph : {swapped, oneOff, Glyph{}})
        QVERIFY(!characterFor(EndzoneSide::Left, glyph).has_value());
    // A glyph is recognised only on its own side: A's right glyph means nothing on the left, and
    // its left glyph means nothing on the right.
    QVERIFY(!characterFor(EndzoneSide::Left, changerightletter(U'A')).has_value());
    QVERIFY(!characterFor(EndzoneSide::Right, a).has_value());
}

QTEST_APPLESS_MAIN(TestEndzoneGlyphs)
#include "test_endzone_glyphs.moc"

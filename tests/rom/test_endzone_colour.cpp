// Setting an end zone's colour: the bytes written and the text that confirms it.
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"

#include <QtTest>

using synthetic::RomOnDisk;

// Registered so that an EndzoneSide can be a data column.
Q_DECLARE_METATYPE(EndzoneSide)

namespace {

// Pairs a colour's name as the player sees it with the byte the editor writes into the ROM for it.
struct ExpectedColour {
    const char* name;
    std::uint8_t code;
};

// The grid, row by row, as the player sees it.
constexpr ExpectedColour kGrid[12] = {
    {"gray", 0x2D},     {"light blue", 0x21}, {"orange", 0x17}, {"teal", 0x1C},
    {"blue", 0x12},     {"red", 0x16},        {"yellow", 0x28}, {"dark blue", 0x02},
    {"dark red", 0x07}, {"gold", 0x18},       {"purple", 0x14}, {"green", 0x1A},
};

// The left end zone's colour is held in two bytes and the right one's in a single byte.
const qint64 kLeftFirst = rom_offsets::kLeft.colour[0];
const qint64 kLeftSecond = rom_offsets::kLeft.colour[1];
const qint64 kRight = rom_offsets::kRight.colour[0];

} // namespace

class TestEndzoneColour : public QObject {
    Q_OBJECT

private slots:
    void everyColour_data();
    void everyColour();
    void leftThenRight();
    void sameColourTwice();
    void colourNamedByNameOrCode_data();
    void colourNamedByNameOrCode();
};

void TestEndzoneColour::everyColour_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QList<qint64>>("offsets");

    // Every grid entry gives one row per side, 24 rows in all. Left rows expect both left offsets
    // written, and right rows expect only the one.
    for (int i = 0; i < 12; ++i) {
        const QString name = QString::fromLatin1(kGrid[i].name);
        QTest::addRow("left %s", kGrid[i].name)
            << EndzoneSide::Left << i
            << "The Color for the left endzone has been changed to " + name + "."
            << QList<qint64>{kLeftFirst, kLeftSecond};
        QTest::addRow("right %s", kGrid[i].name)
            << EndzoneSide::Right << i
            << "The Color for the right endzone has been changed to " + name + "."
            << QList<qint64>{kRight};
    }
}

void TestEndzoneColour::everyColour() {
    QFETCH(EndzoneSide, side);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QList<qint64>, offsets);
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // kEndzoneColours must hold the colours in the grid's order, because the same index picks the
    // colour in both lists.
    QCOMPARE(QString::fromLatin1(kEndzoneColours[index].name),
             QString::fromLatin1(kGrid[index].name));
    QCOMPARE(qtext(on.editor.setEndzoneColour(side, kEndzoneColours[index])), text);

    // The expected image is the original with each listed offset set to the code. For example,
    // left teal (index 3) puts 0x1C at kLeftFirst and at kLeftSecond and changes no other byte.
    QMap<qint64, std::uint8_t> writes;
    for (qint64 offset : offsets)
        writes[offset] = kGrid[index].code;
    QOB_COMPARE_IMAGE(on.rom.bytes(), synthetic::patched(before, writes));
}

void TestEndzoneColour::leftThenRight() {
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // Index 7 writes 0x02 to both left bytes, and index 8 writes 0x07 to the right byte.
    on.editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[7]);  // dark blue
    on.editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[8]); // dark red

    // The right end zone's byte sits between the left one's two and keeps its own colour.
    QOB_COMPARE_IMAGE(
        on.rom.bytes(),
        synthetic::patched(before, {{kLeftSecond, 0x02}, {kRight, 0x07}, {kLeftFirst, 0x02}}));
}

void TestEndzoneColour::sameColourTwice() {
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // Green (index 11, code 0x1A) is set twice. The second call must return the same text and
    // leave the same single byte changed.
    const std::string first = on.editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[11]);
    const std::string second = on.editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[11]);

    QCOMPARE(second, first);
    QOB_COMPARE_IMAGE(on.rom.bytes(), synthetic::patched(before, {{kRight, 0x1A}}));
}

void TestEndzoneColour::colourNamedByNameOrCode_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // the colour's name; empty when none is meant
    for (const ExpectedColour& colour : kGrid) {
        const QString name = QString::fromLatin1(colour.name);
        // Each code is two lower-case hex digits after 0x, as in 0x21 for light blue. toUpper
        // makes that 0X21, and the replace puts the x back in lower case, giving 0x21, or 0x1C for
        // teal.
        const QString code = QStringLiteral("0x%1").arg(colour.code, 2, 16, QChar(u'0'));
        QTest::addRow("%s by name", colour.name) << name << name;
        QTest::addRow("%s in upper case", colour.name) << name.toUpper() << name;
        QTest::addRow("%s by code", colour.name) << code.toUpper().replace(u'X', u'x') << name;
        QTest::addRow("%s by lower-case code", colour.name) << code << name;
    }
    // None of these forms names a colour. 0x30 is no grid code, 21 lacks the 0x prefix, and 33 is
    // the decimal value of 0x21, so a number counts only as hex with its prefix. Names must match
    // exactly, with no extra or leading spaces.
    QTest::newRow("a colour not in the list") << QStringLiteral("pink") << QString();
    QTest::newRow("a code not in the list") << QStringLiteral("0x30") << QString();
    QTest::newRow("a code without 0x") << QStringLiteral("21") << QString();
    QTest::newRow("a code as a number") << QStringLiteral("33") << QString();
    QTest::newRow("a name with a space too many") << QStringLiteral("light  blue") << QString();
    QTest::newRow("a name with a space around") << QStringLiteral(" red") << QString();
    QTest::newRow("empty") << QString() << QString();
}

void TestEndzoneColour::colourNamedByNameOrCode() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    // colourNamed returns an entry of the colour list, or nullptr when the text names none.
    const EndzoneColour* colour = colourNamed(utf8(text));
    if (expected.isEmpty()) {
        QCOMPARE(colour, nullptr);
        return;
    }
    QVERIFY(colour);
    QCOMPARE(QString::fromLatin1(colour->name), expected);
}

QTEST_GUILESS_MAIN(TestEndzoneColour)
#include "test_endzone_colour.moc"

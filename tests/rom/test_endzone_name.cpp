// Writing a name into an end zone: centring, the cell groups each character lands in, the
// blanks around it, and the text that confirms it.
#include "endzone_glyphs.h"
#include "endzone_name.h"
#include "fs_path.h"
#include "rom_editor.h"
#include "rom_error.h"
#include "synthetic_rom.h"

#include <QtTest>

using synthetic::RomOnDisk;

Q_DECLARE_METATYPE(EndzoneSide)

namespace {

// Base offset of cell groups 1 to 18, as read off the ROM.
constexpr qint64 kLeftBases[18] = {
    0x2C690, 0x2C694, 0x2C698, 0x2C69C, 0x2C6A1, 0x2C6A5, 0x2C6A9, 0x2C6AD, 0x2C6B2,
    0x2C6B6, 0x2C6BA, 0x2C6BE, 0x2C6C3, 0x2C6C7, 0x2C6CB, 0x2C6CF, 0x2C6D4, 0x2C6D8,
};
constexpr qint64 kRightBases[18] = {
    0x2CCBF, 0x2CCC3, 0x2CCC7, 0x2CCCB, 0x2CCD0, 0x2CCD4, 0x2CCD8, 0x2CCDC, 0x2CCE1,
    0x2CCE5, 0x2CCE9, 0x2CCED, 0x2CCF2, 0x2CCF6, 0x2CCFA, 0x2CCFE, 0x2CD03, 0x2CD07,
};
constexpr qint64 kLeftFixedBlanks[14] = {0x2C62D, 0x2C631, 0x2C635, 0x2C639, 0x2C668,
                                         0x2C66C, 0x2C671, 0x2C675, 0x2C6FC, 0x2C700,
                                         0x2C704, 0x2C737, 0x2C73C, 0x2C733};
constexpr qint64 kRightFixedBlanks[14] = {0x2CCC2, 0x2CCC6, 0x2CCCA, 0x2CCF9, 0x2CCFD,
                                          0x2CD02, 0x2CDC4, 0x2CDC8, 0x2CDCD, 0x2CDD1,
                                          0x2CD95, 0x2CD91, 0x2CD8D, 0x2CD89};

// Group k as six offsets: the left end zone has four bytes in a row and two more 0x66 on, the
// right one two in a row and four more 0x64 on.
QList<qint64> groupOffsets(EndzoneSide side, int k) {
    if (side == EndzoneSide::Left) {
        const qint64 b = kLeftBases[k - 1];
        return {b, b + 1, b + 2, b + 3, b + 0x66, b + 0x67};
    }
    const qint64 b = kRightBases[k - 1];
    return {b, b + 1, b + 0x64, b + 0x65, b + 0x66, b + 0x67};
}

// The bytes a name write must leave, from the character shown in each of the 18 groups
// (layout[k - 1] for group k; a character fills two groups, its first six codes in the lower
// one). Nine positions fill groups 1 to 18; eight fill 2 to 17 and leave 1 and 18 blank.
QMap<qint64, std::uint8_t> expectedWrites(EndzoneSide side, const QString& layout, bool nine) {
    Q_ASSERT(layout.size() == 18);
    QMap<qint64, std::uint8_t> writes;
    auto put = [&](int k, const TileCode* codes) {
        const QList<qint64> offsets = groupOffsets(side, k);
        for (int n = 0; n < 6; ++n)
            writes[offsets[n]] = codes[n];
    };
    const auto letter = side == EndzoneSide::Left ? changeletter : changerightletter;
    const Glyph blank = letter(U' ');
    if (!nine) {
        put(1, blank.data());
        put(18, blank.data());
    }
    for (int k = nine ? 1 : 2; k + 1 <= (nine ? 18 : 17); k += 2) {
        Q_ASSERT(layout[k - 1] == layout[k]);
        const Glyph glyph = letter(layout[k - 1].unicode());
        put(k, glyph.data());
        put(k + 1, glyph.data() + 6);
    }
    for (qint64 offset : side == EndzoneSide::Left ? kLeftFixedBlanks : kRightFixedBlanks)
        writes[offset] = BlankTile;
    return writes;
}

} // namespace

class TestEndzoneName : public QObject {
    Q_OBJECT

private slots:
    void cellGroups_data();
    void cellGroups();
    void writesName_data();
    void writesName();
    void bearsOnTheLeftByteByByte();
    void emptyNameChangesNothing();
    void tooLongNameIsRefused_data();
    void tooLongNameIsRefused();
    void sameNameTwice();
};

void TestEndzoneName::cellGroups_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<int>("group");
    QTest::addColumn<qint64>("base");
    QTest::addColumn<qint64>("secondRun");

    // Each group's second run, as read off the ROM; a formula error shows here.
    constexpr qint64 leftSecond[18] = {0x2C6F6, 0x2C6FA, 0x2C6FE, 0x2C702, 0x2C707, 0x2C70B,
                                       0x2C70F, 0x2C713, 0x2C718, 0x2C71C, 0x2C720, 0x2C724,
                                       0x2C729, 0x2C72D, 0x2C731, 0x2C735, 0x2C73A, 0x2C73E};
    constexpr qint64 rightSecond[18] = {0x2CD23, 0x2CD27, 0x2CD2B, 0x2CD2F, 0x2CD34, 0x2CD38,
                                        0x2CD3C, 0x2CD40, 0x2CD45, 0x2CD49, 0x2CD4D, 0x2CD51,
                                        0x2CD56, 0x2CD5A, 0x2CD5E, 0x2CD62, 0x2CD67, 0x2CD6B};
    for (int k = 1; k <= 18; ++k) {
        QTest::addRow("left %d", k)
            << EndzoneSide::Left << k << kLeftBases[k - 1] << leftSecond[k - 1];
        QTest::addRow("right %d", k)
            << EndzoneSide::Right << k << kRightBases[k - 1] << rightSecond[k - 1];
    }
}

void TestEndzoneName::cellGroups() {
    QFETCH(EndzoneSide, side);
    QFETCH(int, group);
    QFETCH(qint64, base);
    QFETCH(qint64, secondRun);

    const auto offsets = cellGroupOffsets(side, group);
    QCOMPARE(offsets[0], base);
    if (side == EndzoneSide::Left)
        QCOMPARE(offsets[4], secondRun);
    else
        QCOMPARE(offsets[2], secondRun);
    QCOMPARE(QList<qint64>(offsets.begin(), offsets.end()), groupOffsets(side, group));
}

void TestEndzoneName::writesName_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("layout"); // the character in groups 1 to 18
    QTest::addColumn<QString>("shown");  // the name in the confirmation

    const auto L = EndzoneSide::Left;
    const auto R = EndzoneSide::Right;
    // The left end zone runs down through the file, so its layout reads backwards.
    QTest::newRow("bears, left") << L << "bears"
                                 << "    SSRRAAEEBB    "
                                 << "BEARS";
    QTest::newRow("titans, right") << R << "titans"
                                   << "   TTIITTAANNSS   "
                                   << "TITANS";
    QTest::newRow("one letter, left") << L << "a"
                                      << "        AA        "
                                      << "A";
    QTest::newRow("one letter, right") << R << "q"
                                       << "        QQ        "
                                       << "Q";
    QTest::newRow("two letters, right") << R << "AB"
                                        << "       AABB       "
                                        << "AB";
    QTest::newRow("two letters, left") << L << "ab"
                                       << "       BBAA       "
                                       << "AB";
    QTest::newRow("nine letters, right") << R << "abcdefghi"
                                         << "AABBCCDDEEFFGGHHII"
                                         << "ABCDEFGHI";
    QTest::newRow("nine letters, left") << L << "ABCDEFGHI"
                                        << "IIHHGGFFEEDDCCBBAA"
                                        << "ABCDEFGHI";
    QTest::newRow("eight with full stop, right") << R << "St.Louis"
                                                 << " SSTT..LLOOUUIISS "
                                                 << "ST.LOUIS";
    QTest::newRow("eight, left") << L << "jklmnopr"
                                 << " RRPPOONNMMLLKKJJ "
                                 << "JKLMNOPR";
    QTest::newRow("two spaces") << R << "  "
                                << "                  "
                                << "  ";
    QTest::newRow("W, Z, punctuation and digit leave gaps") << L << "wiz-2"
                                                            << "    22--ZZIIWW    "
                                                            << "WIZ-2";
    QTest::newRow("accented letters count once") << L << "émile"
                                                 << "    EELLIIMMÉÉ    "
                                                 << "ÉMILE";
    QTest::newRow("ß stays one character") << R << "maß"
                                           << "      MMAAßß      "
                                           << "MAß";
    QTest::newRow("a character outside the BMP counts once") << R << "\U0001F3C8ab"
                                                             << "        AABB      "
                                                             << "\U0001F3C8AB";
    // As QString::toUcs4 reads them: a surrogate without its other half is one replacement
    // character.
    QTest::newRow("lone surrogates count once each")
        << R << QString("a") + QChar(0xD800) + "b" + QChar(0xDC00)
        << QString("     AA") + QString(2, QChar(0xFFFD)) + "BB" + QString(2, QChar(0xFFFD)) +
               "     "
        << QString("A") + QChar(0xFFFD) + "B" + QChar(0xFFFD);
    QTest::newRow("nine characters of two UTF-16 units each")
        << L << QString("\U0001F3C8").repeated(9) << "                  "
        << QString("\U0001F3C8").repeated(9);
}

void TestEndzoneName::writesName() {
    QFETCH(EndzoneSide, side);
    QFETCH(QString, input);
    QFETCH(QString, layout);
    QFETCH(QString, shown);
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    const QString text = editor.writeEdit(RomEditor::nameEdit(side, input));

    const QString sideWord = side == EndzoneSide::Left ? "left" : "right";
    QCOMPARE(text, "The " + sideWord + " endzone name has been changed to " + shown + ".");
    const bool nine = input.toUcs4().size() % 2 == 1;
    QOB_COMPARE_IMAGE(rom.bytes(), synthetic::patched(before, expectedWrites(side, layout, nine)));
}

void TestEndzoneName::bearsOnTheLeftByteByByte() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, "bears"));

    // B, the third of nine positions, fills groups 13 and 14.
    const QByteArray after = rom.bytes();
    QCOMPARE(after.mid(0x2C6C3, 4).toHex(' '), QByteArray("38 25 39 38"));
    QCOMPARE(after.mid(0x2C729, 2).toHex(' '), QByteArray("25 39"));
    QCOMPARE(after.mid(0x2C6C7, 4).toHex(' '), QByteArray("3e 27 27 27"));
    QCOMPARE(after.mid(0x2C72D, 2).toHex(' '), QByteArray("27 3f"));
}

void TestEndzoneName::emptyNameChangesNothing() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    QCOMPARE(editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, "")),
             QString("No changes were made to the left endzone."));
    QCOMPARE(editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, "")),
             QString("No changes were made to the right endzone."));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestEndzoneName::tooLongNameIsRefused_data() {
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("message");

    QTest::newRow("ten letters") << "abcdefghij"
                                 << "The name \"abcdefghij\" has 10 characters; an end zone name "
                                    "can have at most 9.";
    QTest::newRow("percent signs stay as typed")
        << "%1%2%3%4%5"
        << "The name \"%1%2%3%4%5\" has 10 characters; an end zone name can "
           "have at most 9.";
    // A text pasted by mistake is quoted only as far as a reader needs to recognise it.
    QTest::newRow("a whole page pasted")
        << QString(1 << 20, u'x')
        << "The name \"xxxxxxxxxxxxxxxxxxxx\u2026\" has 1048576 characters; an end zone name can "
           "have at most 9.";
    QString faces;
    for (int i = 0; i < 21; ++i)
        faces += QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("cut between characters, not within one")
        << faces
        << "The name \"" + faces.left(40) +
               "\u2026\" has 21 characters; an end zone name can have "
               "at most 9.";
    QTest::newRow("line breaks stay on one line")
        << "ab\ncd\nef\ngh\nij"
        << "The name \"ab\\ncd\\nef\\ngh\\nij\" has 14 characters; an end zone name can have "
           "at most 9.";
}

void TestEndzoneName::tooLongNameIsRefused() {
    QFETCH(QString, input);
    QFETCH(QString, message);
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    try {
        editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, input));
        QFAIL("a ten-character name was written");
    } catch (const RomError& error) {
        QCOMPARE(error.message(), message);
    }
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestEndzoneName::sameNameTwice() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, "titans"));
    const QByteArray once = rom.bytes();
    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, "titans"));

    QOB_COMPARE_IMAGE(rom.bytes(), once);
}

QTEST_GUILESS_MAIN(TestEndzoneName)
#include "test_endzone_name.moc"

// Writing a name into an end zone: centring, the cell groups each character lands in, the
// blanks around it, and the text that confirms it.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "game/endzone_glyphs.h"
#include "game/endzone_name.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"

#include <QtTest>

using synthetic::RomOnDisk;

// Needed so that EndzoneSide can be a QTest column and be fetched with QFETCH.
Q_DECLARE_METATYPE(EndzoneSide)

namespace {

// The bytes a name write must leave, from the character shown in each of the 18 groups
// (layout[k - 1] for group k; a character fills two groups, its first six codes in the lower
// one). Nine positions fill groups 1 to 18; eight fill 2 to 17 and leave 1 and 18 blank.
QMap<qint64, std::uint8_t> expectedWrites(EndzoneSide side, const QString& layout, bool nine) {
    Q_ASSERT(layout.size() == 18);
    QMap<qint64, std::uint8_t> writes;
    // Writes six codes to group k's six offsets in the order rom_offsets gives them; a later write
    // to the same offset replaces an earlier one in the map.
    auto put = [&](int k, const TileCode* codes) {
        const QList<qint64> offsets = rom_offsets::of(side).group(k);
        for (int n = 0; n < 6; ++n)
            writes[offsets[n]] = codes[n];
    };
    const auto letter = side == EndzoneSide::Left ? changeletter : changerightletter;
    // Groups 1 and 18 take the space glyph when the name uses eight positions, because eight
    // characters span only groups 2 to 17.
    const Glyph blank = letter(U' ');
    if (!nine) {
        put(1, blank.data());
        put(18, blank.data());
    }
    // With nine positions k runs 1, 3, …, 17, pairing groups (1,2) to (17,18); with eight it runs
    // 2, 4, …, 16, pairing (2,3) to (16,17).
    for (int k = nine ? 1 : 2; k + 1 <= (nine ? 18 : 17); k += 2) {
        // Both groups of a pair must show the same character, because one character always fills
        // both of them.
        Q_ASSERT(layout[k - 1] == layout[k]);
        // The layout holds one QChar per group, so only BMP characters can be looked up here; a
        // character outside the BMP is shown in the layout as spaces, which gives the blank glyph.
        const Glyph glyph = letter(layout[k - 1].unicode());
        put(k, glyph.data());
        // The second group of the pair takes codes 6 to 11 of the glyph.
        put(k + 1, glyph.data() + 6);
    }
    // Applied last, so these blanks win over any group write at the same offset.
    for (qint64 offset : rom_offsets::of(side).fixedBlanks)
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

    // Thirty-six rows, one per group on each side.
    for (int k = 1; k <= 18; ++k) {
        QTest::addRow("left %d", k)
            << EndzoneSide::Left << k << rom_offsets::kLeft.groupBases[k - 1]
            << rom_offsets::kLeft.secondRuns[k - 1];
        QTest::addRow("right %d", k)
            << EndzoneSide::Right << k << rom_offsets::kRight.groupBases[k - 1]
            << rom_offsets::kRight.secondRuns[k - 1];
    }
}

void TestEndzoneName::cellGroups() {
    QFETCH(EndzoneSide, side);
    QFETCH(int, group);
    QFETCH(qint64, base);
    QFETCH(qint64, secondRun);

    const auto offsets = cellGroupOffsets(side, group);
    QCOMPARE(offsets[0], base);
    // The group's second run begins at the fifth offset on the left and at the third on the right,
    // so the index checked depends on the side.
    if (side == EndzoneSide::Left)
        QCOMPARE(offsets[4], secondRun);
    else
        QCOMPARE(offsets[2], secondRun);
    // Every offset of the group must match, not only the two checked above.
    QCOMPARE(QList<qint64>(offsets.begin(), offsets.end()), rom_offsets::of(side).group(group));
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
    // Eight characters take eight positions, which is why groups 1 and 18 are blank here.
    QTest::newRow("eight with full stop, right") << R << "St.Louis"
                                                 << " SSTT..LLOOUUIISS "
                                                 << "ST.LOUIS";
    QTest::newRow("eight, left") << L << "jklmnopr"
                                 << " RRPPOONNMMLLKKJJ "
                                 << "JKLMNOPR";
    QTest::newRow("two spaces") << R << "  "
                                << "                  "
                                << "  ";
    // W, Z, the hyphen and the digit have no glyph and are written as blanks, yet the confirmation
    // still shows each of them as typed.
    QTest::newRow("W, Z, punctuation and digit leave gaps") << L << "wiz-2"
                                                            << "    22--ZZIIWW    "
                                                            << "WIZ-2";
    QTest::newRow("accented letters count once") << L << "émile"
                                                 << "    EELLIIMMÉÉ    "
                                                 << "ÉMILE";
    QTest::newRow("ß stays one character") << R << "maß"
                                           << "      MMAAßß      "
                                           << "MAß";
    // Three characters, so nine positions: the football takes groups 7 and 8 and is drawn blank, A
    // takes 9 and 10, and B takes 11 and 12.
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
    // Nine characters fill all nine positions even though they use eighteen UTF-16 units; none of
    // them has a glyph, so every group is blank.
    QTest::newRow("nine characters of two UTF-16 units each")
        << L << QString("\U0001F3C8").repeated(9) << "                  "
        << QString("\U0001F3C8").repeated(9);
}

void TestEndzoneName::writesName() {
    QFETCH(EndzoneSide, side);
    QFETCH(QString, input);
    QFETCH(QString, layout);
    QFETCH(QString, shown);
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // The name goes in as UTF-8 and the confirmation comes back as text to compare.
    const QString text = qtext(on.editor.setEndzoneName(side, utf8(input)));

    // Only the side word and the upper-cased name vary in the confirmation.
    const QString sideWord = side == EndzoneSide::Left ? "left" : "right";
    QCOMPARE(text, "The " + sideWord + " endzone name has been changed to " + shown + ".");
    // An odd count of characters chooses nine positions: "bears" has 5, so nine, and "titans" has
    // 6, so eight.
    const bool nine = input.toUcs4().size() % 2 == 1;
    // The whole image must equal the earlier one with exactly these writes, so a byte written
    // anywhere else fails the test.
    QOB_COMPARE_IMAGE(on.rom.bytes(),
                      synthetic::patched(before, expectedWrites(side, layout, nine)));
}

void TestEndzoneName::bearsOnTheLeftByteByByte() {
    EditorOnRom on;

    on.editor.setEndzoneName(EndzoneSide::Left, "bears");

    // B, the third of nine positions, fills groups 13 and 14.
    const QByteArray after = on.rom.bytes();
    const rom_offsets::Endzone& left = rom_offsets::kLeft;
    // The group's first four codes lie at its base and the next two at its second run, so each
    // group is checked in two slices.
    QCOMPARE(after.mid(left.groupBases[13 - 1], 4).toHex(' '), QByteArray("38 25 39 38"));
    QCOMPARE(after.mid(left.secondRuns[13 - 1], 2).toHex(' '), QByteArray("25 39"));
    // Group 14 takes the second six codes of B's glyph.
    QCOMPARE(after.mid(left.groupBases[14 - 1], 4).toHex(' '), QByteArray("3e 27 27 27"));
    QCOMPARE(after.mid(left.secondRuns[14 - 1], 2).toHex(' '), QByteArray("27 3f"));
}

void TestEndzoneName::emptyNameChangesNothing() {
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // An empty name gives a message for each side and changes no byte.
    QCOMPARE(qtext(on.editor.setEndzoneName(EndzoneSide::Left, "")),
             QString("No changes were made to the left endzone."));
    QCOMPARE(qtext(on.editor.setEndzoneName(EndzoneSide::Right, "")),
             QString("No changes were made to the right endzone."));
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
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
    // Each face is two UTF-16 units, so faces.left(40) is 20 characters, the same length as the
    // quote of x's in the row above.
    QString faces;
    for (int i = 0; i < 21; ++i)
        faces += QString::fromUcs4(U"\U0001F600", 1);
    QTest::newRow("cut between characters, not within one")
        << faces
        << "The name \"" + faces.left(40) +
               "\u2026\" has 21 characters; an end zone name can have "
               "at most 9.";
    // The newlines count as characters, 14 in all, and are quoted as backslash-n so that the
    // message stays on one line.
    QTest::newRow("line breaks stay on one line")
        << "ab\ncd\nef\ngh\nij"
        << "The name \"ab\\ncd\\nef\\ngh\\nij\" has 14 characters; an end zone name can have "
           "at most 9.";
}

void TestEndzoneName::tooLongNameIsRefused() {
    QFETCH(QString, input);
    QFETCH(QString, message);
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    // A name that is too long must throw before anything is written; reaching QFAIL means it was
    // accepted.
    try {
        on.editor.setEndzoneName(EndzoneSide::Right, utf8(input));
        QFAIL("a ten-character name was written");
    } catch (const RomError& error) {
        QCOMPARE(qtext(error.message()), message);
    }
    // After a refusal the file must be unchanged byte for byte.
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
}

void TestEndzoneName::sameNameTwice() {
    EditorOnRom on;

    // Writing the same name a second time must leave exactly the bytes the first write left.
    on.editor.setEndzoneName(EndzoneSide::Right, "titans");
    const QByteArray once = on.rom.bytes();
    on.editor.setEndzoneName(EndzoneSide::Right, "titans");

    QOB_COMPARE_IMAGE(on.rom.bytes(), once);
}

QTEST_GUILESS_MAIN(TestEndzoneName)
#include "test_endzone_name.moc"

// What an edit reports of the bytes it changed, and writing a span back only when it still
// holds what the edit left there: the two steps an undo takes.
#include "fs_path.h"
#include "rom_editor.h"
#include "rom_error.h"
#include "rom_file.h"
#include "synthetic_rom.h"

#include <QtTest>

#include <functional>

using synthetic::RomOnDisk;

// Registers EndzoneSide with Qt's meta-type system so the data functions can use it as a column
// type and QFETCH can read it back.
Q_DECLARE_METATYPE(EndzoneSide)

namespace {

// The bytes of image from first on, as many as bytes holds, replaced by bytes.
QByteArray withSpan(QByteArray image, RomOffset first, const QByteArray& bytes) {
    // replace takes out as many bytes as it puts in, so the image keeps its size and only the span
    // from first on differs. The result is what the edited file should equal if the edit touched
    // nothing else.
    image.replace(first, bytes.size(), bytes);
    return image;
}

} // namespace

class TestRomChange : public QObject {
    Q_OBJECT

private slots:
    void editReportsItsSpan_data();
    void editReportsItsSpan();
    void editThatChangesNothing_data();
    void editThatChangesNothing();
    void rewriteSpan_data();
    void rewriteSpan();
    void rewriteSpanRefuses_data();
    void rewriteSpanRefuses();
};

void TestRomChange::editReportsItsSpan_data() {
    QTest::addColumn<bool>("name");
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<qint64>("last");
    // From the lowest byte the edit writes to the highest.
    QTest::newRow("left colour") << false << EndzoneSide::Left << qint64(0x2C41E)
                                 << qint64(0x2C423);
    // The left colour's span is six bytes, 0x2C41E to 0x2C423 inclusive. The right colour's single
    // byte, 0x2C41F, lies inside it.
    QTest::newRow("right colour") << false << EndzoneSide::Right << qint64(0x2C41F)
                                  << qint64(0x2C41F);
    // Each name span covers 275 bytes: 0x2C73F - 0x2C62D + 1 = 0x113 on the left, and the same
    // count from 0x2CCBF to 0x2CDD1 on the right.
    QTest::newRow("left name") << true << EndzoneSide::Left << qint64(0x2C62D) << qint64(0x2C73F);
    QTest::newRow("right name") << true << EndzoneSide::Right << qint64(0x2CCBF) << qint64(0x2CDD1);
}

void TestRomChange::editReportsItsSpan() {
    QFETCH(bool, name);
    QFETCH(EndzoneSide, side);
    QFETCH(qint64, first);
    QFETCH(qint64, last);
    RomOnDisk rom;
    // Read before acceptRom and the edit, so it holds the bytes RomOnDisk created. The change's
    // before bytes are checked against slices of this image, and its after bytes against slices of
    // the image read back after the edit.
    const QByteArray original = rom.bytes();
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    RomChange change;
    // Passing &change asks writeEdit to fill it in. The row's name flag picks which kind of edit
    // runs.
    if (name)
        editor.writeEdit(RomEditor::nameEdit(side, QStringLiteral("bears")), &change);
    else
        editor.writeEdit(RomEditor::colourEdit(side, kEndzoneColours[7]), &change);

    const QByteArray edited = rom.bytes();
    QCOMPARE(change.first, first);
    // last - first + 1 is the inclusive length; for the left colour, 0x2C423 - 0x2C41E + 1 = 6
    // bytes.
    QCOMPARE(change.before, original.mid(first, last - first + 1));
    QCOMPARE(change.after, edited.mid(first, last - first + 1));
    // Nothing outside the span changed.
    QOB_COMPARE_IMAGE(edited, withSpan(original, first, change.after));
}

void TestRomChange::editThatChangesNothing_data() {
    QTest::addColumn<std::function<QString(RomEditor&, RomChange*)>>("edit");
    QTest::newRow("an empty name")
        << std::function<QString(RomEditor&, RomChange*)>([](RomEditor& editor, RomChange* change) {
               return editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, QString()), change);
           });
    QTest::newRow("the colour the bytes already hold")
        << std::function<QString(RomEditor&, RomChange*)>([](RomEditor& editor, RomChange* change) {
               return editor.writeEdit(
                   RomEditor::colourEdit(EndzoneSide::Right, kEndzoneColours[4]), change);
           });
    QTest::newRow("the name the area already shows")
        << std::function<QString(RomEditor&, RomChange*)>([](RomEditor& editor, RomChange* change) {
               return editor.writeEdit(
                   RomEditor::nameEdit(EndzoneSide::Right, QStringLiteral("colts")), change);
           });
}

void TestRomChange::editThatChangesNothing() {
    QFETCH(std::function<QString(RomEditor&, RomChange*)>, edit);
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    // Neither write passes a RomChange. Together they leave the right end zone holding colour 4
    // and the name colts, so rows that repeat them find nothing to write.
    editor.writeEdit(RomEditor::colourEdit(EndzoneSide::Right, kEndzoneColours[4]));
    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, QStringLiteral("colts")));
    // Read after the setup writes, so this is the image every row must leave untouched.
    const QByteArray before = rom.bytes();

    // A change left from an earlier edit is cleared.
    RomChange change{0x2C41F, QByteArray("\x01"), QByteArray("\x02")};
    // The stale offset and both byte arrays must come back zeroed or empty. That shows an edit
    // with nothing to write resets the change rather than leaving it as it was.
    edit(editor, &change);

    QCOMPARE(change.first, RomOffset(0));
    QVERIFY(change.before.isEmpty());
    QVERIFY(change.after.isEmpty());
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestRomChange::rewriteSpan_data() {
    QTest::addColumn<bool>("otherWriter");
    QTest::addColumn<bool>("rewritten");
    QTest::newRow("the span as the edit left it: put back") << false << true;
    // The other writer names the same left area, so the span no longer holds change.after and the
    // undo must decline.
    QTest::newRow("the span changed since by another writer: left alone") << true << false;
}

void TestRomChange::rewriteSpan() {
    QFETCH(bool, otherWriter);
    QFETCH(bool, rewritten);
    RomOnDisk rom;
    const QByteArray original = rom.bytes();
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    RomChange change;
    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, QStringLiteral("cardinals")), &change);
    QVERIFY(!change.after.isEmpty());
    if (otherWriter) {
        // A second RomEditor on the same path writes over the left name after this editor's edit.
        RomEditor other;
        other.acceptRom(fsPath(rom.path()));
        other.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, QStringLiteral("rams")));
    }
    // Read after any other write. The rewrite must either leave this image alone or, after a redo,
    // come back to it.
    const QByteArray before = rom.bytes();

    // Undo: change.before goes back only while the span still holds change.after. The boolean
    // result must match the row.
    QCOMPARE(::rewriteSpan(editor.RomPath(), change.first, change.after, change.before), rewritten);

    if (!rewritten) {
        QOB_COMPARE_IMAGE(rom.bytes(), before);
        return;
    }
    QOB_COMPARE_IMAGE(rom.bytes(), original);
    // And forward again, as a redo does.
    QVERIFY(::rewriteSpan(editor.RomPath(), change.first, change.before, change.after));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestRomChange::rewriteSpanRefuses_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    const QByteArray rom = synthetic::romImage();
    QByteArray notARom = rom;
    // Zeroing one byte at the signature offset keeps the image's length, yet the row expects the
    // file to be refused as not a ROM.
    notARom[synthetic::kSignatureOffset] = 0x00;
    const QByteArray two = rom.mid(0x2C41E, 2);
    QTest::newRow("a file that is not a ROM")
        << notARom << qint64(0x2C41E) << notARom.mid(0x2C41E, 2) << QByteArray("\x01\x02")
        << "\": it is not a Tecmo Super Bowl rom.";
    // Cut at 0x2C700, the file still contains the two bytes from 0x2C41E. The expected refusal
    // therefore names the file's length rather than anything about the span.
    QTest::newRow("a ROM too short")
        << rom.left(0x2C700) << qint64(0x2C41E) << two << QByteArray("\x01\x02")
        << "\": the file is too short to be a Tecmo Super Bowl rom.";
    // from is two bytes and to is one, so the lengths differ.
    QTest::newRow("bytes of another length")
        << rom << qint64(0x2C41E) << two << QByteArray("\x01")
        << "\": the bytes to write do not match the bytes they replace.";
    // 0x2C600 is a multiple of 512 (0x200 × 0x163), so the two bytes 0x2C5FF and 0x2C600 straddle
    // a block boundary.
    QTest::newRow("a span across two blocks")
        << rom << qint64(0x2C5FF) << rom.mid(0x2C5FF, 2) << QByteArray("\x01\x02")
        << "\": the bytes of the edit do not lie within one 512-byte block.";
}

void TestRomChange::rewriteSpanRefuses() {
    QFETCH(QByteArray, image);
    QFETCH(qint64, first);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    RomOnDisk rom(image);
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));

    // Every row must throw; reaching QFAIL means rewriteSpan returned without refusing.
    try {
        ::rewriteSpan(editor.RomPath(), first, from, to);
        QFAIL("rewriteSpan wrote");
    } catch (const RomError& error) {
        // Only the start and end of the message are checked, because the middle holds the file's
        // path.
        QVERIFY2(error.message().startsWith(QStringLiteral("Could not change \"")),
                 qPrintable(error.message()));
        QVERIFY2(error.message().endsWith(message), qPrintable(error.message()));
    }
    // A refusal must leave every byte of the file as it was.
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

QTEST_MAIN(TestRomChange)
#include "test_rom_change.moc"

// Taking a change back: an edit tells which bytes it replaced, and a rewrite puts them back (or
// the new ones again) only while the span still holds what the other side of the change left.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor_on_rom.h"
#include "other_programs_lock.h"
#include "rom_offsets.h"
#include "storage/rom_file.h"
#include "unprivileged.h"

#include <QDir>
#include <QtTest>

#include <functional>
#include <optional>

using synthetic::RomOnDisk;

// Lets Edit, a std::function taking an editor and an optional RomChange, serve as a QTest column
// type and be read back with QFETCH.
Q_DECLARE_METATYPE(std::function<QString(RomEditor&, RomChange*)>)

namespace {

using Edit = std::function<QString(RomEditor&, RomChange*)>;

// Wraps a name edit so a row can hold it and run it later. The returned string is the editor's
// message passed through qtext, and change may be null.
Edit naming(EndzoneSide side, const QString& text) {
    return [side, text](RomEditor& editor, RomChange* change) {
        return qtext(editor.setEndzoneName(side, utf8(text), change));
    };
}

// colour indexes kEndzoneColours. It is captured by value, along with side, so the closure can run
// after the data function returns.
Edit colouring(EndzoneSide side, std::size_t colour) {
    return [side, colour](RomEditor& editor, RomChange* change) {
        return qtext(editor.setEndzoneColour(side, kEndzoneColours[colour], change));
    };
}

// The span of change as the file at path holds it now.
QByteArray spanNow(const QString& path, const RomChange& change) {
    // Reads the file again rather than using a held image. It takes as many bytes as the change
    // replaced, starting at the change's first offset.
    return synthetic::readFile(path).mid(change.first,
                                         static_cast<qsizetype>(change.before.size()));
}

QString refusal(const QString& path, const QString& reason) {
    // Builds the whole message a refused rewrite must give, with the path in the platform's native
    // separators, so a row can compare it in full.
    return "Could not change \"" + QDir::toNativeSeparators(path) + "\": " + reason + ".";
}

// Puts to in place of the bytes from first on when the file still holds from there.
bool rewriteSpan(const RomEditor& editor, RomOffset first, BytesView from, BytesView to) {
    // The leading :: selects the global rewriteSpan instead of this overload, which only supplies
    // the editor's ROM path.
    return ::rewriteSpan(editor.RomPath(), first, from, to);
}

// The rewrite's outcome: "written", "not written" or the error's message.
QString rewrite(const RomEditor& editor, const RomChange& change, bool back) {
    try {
        // Taking back requires the span to hold after, and writes before; redoing swaps the two.
        // One flag therefore covers both directions.
        const bool written = back ? rewriteSpan(editor, change.first, change.after, change.before)
                                  : rewriteSpan(editor, change.first, change.before, change.after);
        return written ? QStringLiteral("written") : QStringLiteral("not written");
    } catch (const RomError& error) {
        // A thrown RomError becomes its message. Callers can then compare written, declined and
        // refused outcomes as one string.
        return qtext(error.message());
    }
}

} // namespace

class TestTakeBack : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedo_data();
    void undoAndRedo();
    void severalChangesInOrder();
    void editThatChangesNothing_data();
    void editThatChangesNothing();
    void spanChangedByAnotherWriter_data();
    void spanChangedByAnotherWriter();
    void fileUnusableAtTheUndo_data();
    void fileUnusableAtTheUndo();
    void readOnlyAtTheUndo();
    void rewriteRefused_data();
    void rewriteRefused();
};

void TestTakeBack::undoAndRedo_data() {
    QTest::addColumn<Edit>("first");  // made before the change, not taken back
    QTest::addColumn<Edit>("change"); // the change taken back and made again
    // The change's span: from the lowest byte the edit writes to the highest.
    QTest::addColumn<qint64>("spanFirst");
    QTest::addColumn<qint64>("spanLast");

    // An empty Edit. undoAndRedo tests it before calling, so rows that use none make no earlier
    // edit.
    const Edit none;
    const rom_offsets::Endzone& left = rom_offsets::kLeft;
    const rom_offsets::Endzone& right = rom_offsets::kRight;
    // The synthetic ROM's random tiles are art that no name of the program leaves.
    QTest::newRow("left name over custom art")
        << none << naming(EndzoneSide::Left, "bears") << left.nameFirst << left.nameLast;
    QTest::newRow("left name of nine letters over custom art")
        << none << naming(EndzoneSide::Left, "cardinals") << left.nameFirst << left.nameLast;
    QTest::newRow("right name over custom art")
        << none << naming(EndzoneSide::Right, "titans") << right.nameFirst << right.nameLast;
    // The earlier name means the change's before bytes are what that name wrote, not the ROM's
    // original tiles.
    QTest::newRow("left name over a name")
        << naming(EndzoneSide::Left, "ab") << naming(EndzoneSide::Left, "dolphins")
        << left.nameFirst << left.nameLast;
    QTest::newRow("right name over a name")
        << naming(EndzoneSide::Right, "jets") << naming(EndzoneSide::Right, "x") << right.nameFirst
        << right.nameLast;
    QTest::newRow("left colour") << none << colouring(EndzoneSide::Left, 1) << left.colourFirst()
                                 << left.colourLast();
    QTest::newRow("right colour") << none << colouring(EndzoneSide::Right, 8) << right.colourFirst()
                                  << right.colourLast();
    QTest::newRow("left dark blue, the colour of the blank tile")
        << none << colouring(EndzoneSide::Left, 7) << left.colourFirst() << left.colourLast();
    QTest::newRow("left colour over a colour")
        << colouring(EndzoneSide::Left, 3) << colouring(EndzoneSide::Left, 11) << left.colourFirst()
        << left.colourLast();
    // The left colour is set first, so this row checks that the right edit reports only its own
    // span, even though the left span encloses its byte.
    QTest::newRow("right colour with the left one set")
        << colouring(EndzoneSide::Left, 5) << colouring(EndzoneSide::Right, 0)
        << right.colourFirst() << right.colourLast();
}

void TestTakeBack::undoAndRedo() {
    QFETCH(Edit, first);
    QFETCH(Edit, change);
    QFETCH(qint64, spanFirst);
    QFETCH(qint64, spanLast);
    EditorOnRom on;
    // first runs with a null change, so that edit is not recorded and is never taken back.
    if (first)
        first(on.editor, nullptr);
    const QByteArray before = on.rom.bytes();

    RomChange made;
    change(on.editor, &made);
    const QByteArray after = on.rom.bytes();
    // If the change wrote nothing, the span and rewrite checks below would prove nothing, so every
    // row must alter the file.
    QVERIFY(after != before);
    // The change covers every byte the edit changed, and says what they were and are.
    QCOMPARE(made.first, spanFirst);
    QCOMPARE(qint64(made.before.size()), spanLast - spanFirst + 1);
    QCOMPARE(made.before.size(), made.after.size());
    // before.mid from made.first for made.before.size() bytes is the span as it was. It must equal
    // what the change says it replaced.
    QCOMPARE(before.mid(made.first, made.before.size()), qbytes(made.before));
    QCOMPARE(spanNow(on.rom.path(), made), qbytes(made.after));
    // These two comparisons show that no byte before the span, or after its end, differs. The span
    // therefore holds every byte the edit changed.
    QCOMPARE(before.left(made.first), after.left(made.first));
    QCOMPARE(before.mid(made.first + made.before.size()),
             after.mid(made.first + made.before.size()));

    // Undo, redo, then undo again. Each rewrite leaves the span holding what the next one expects,
    // so all three must write.
    QCOMPARE(rewrite(on.editor, made, true), QString("written"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
    QCOMPARE(rewrite(on.editor, made, false), QString("written"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), after);
    QCOMPARE(rewrite(on.editor, made, true), QString("written"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
}

void TestTakeBack::severalChangesInOrder() {
    EditorOnRom on;
    // The right colour's byte lies between the left colour's two: their spans overlap.
    const QList<Edit> edits{colouring(EndzoneSide::Left, 2),  naming(EndzoneSide::Right, "rams"),
                            colouring(EndzoneSide::Right, 7), naming(EndzoneSide::Left, "bears"),
                            colouring(EndzoneSide::Left, 9),  naming(EndzoneSide::Left, "b")};
    // images[0] is the untouched ROM and images[i + 1] is the image after edit i. Undoing change i
    // must therefore return to images[i].
    QList<QByteArray> images{on.rom.bytes()};
    QList<RomChange> changes;
    for (const Edit& edit : edits) {
        RomChange change;
        edit(on.editor, &change);
        changes << change;
        images << on.rom.bytes();
    }

    // Undo runs newest first. Because the spans overlap, taking an older change back first could
    // find its span holding a later edit's bytes, and the rewrite would decline.
    for (qsizetype i = changes.size() - 1; i >= 0; --i) {
        QCOMPARE(rewrite(on.editor, changes[i], true), QString("written"));
        QOB_COMPARE_IMAGE(on.rom.bytes(), images[i]);
    }
    // Redo runs oldest first, and each step must land on the image recorded after that edit.
    for (qsizetype i = 0; i < changes.size(); ++i) {
        QCOMPARE(rewrite(on.editor, changes[i], false), QString("written"));
        QOB_COMPARE_IMAGE(on.rom.bytes(), images[i + 1]);
    }
}

void TestTakeBack::editThatChangesNothing_data() {
    QTest::addColumn<Edit>("edit");
    // Rows that leave text empty skip the message check.
    QTest::addColumn<QString>("text"); // the confirmation, when the row checks it
    // The ROM's right end zone already shows blue and COLTS.
    QTest::newRow("an empty name on the left") << naming(EndzoneSide::Left, "") << QString();
    QTest::newRow("an empty name on the right")
        << naming(EndzoneSide::Right, "") << "No changes were made to the right endzone.";
    QTest::newRow("the colour the bytes already hold")
        << colouring(EndzoneSide::Right, 4) << QString();
    QTest::newRow("the name the area already shows")
        << naming(EndzoneSide::Right, "colts") << QString();
}

void TestTakeBack::editThatChangesNothing() {
    QFETCH(Edit, edit);
    QFETCH(QString, text);
    EditorOnRom on;
    // Neither write passes a change. Together they leave the right end zone holding colour 4 and
    // the name colts, so repeating either finds nothing to write.
    on.editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[4]);
    on.editor.setEndzoneName(EndzoneSide::Right, "colts");
    const QByteArray before = on.rom.bytes();

    // A change left from an earlier edit is cleared.
    RomChange change{rom_offsets::kRight.colour[0], Bytes("\x01"), Bytes("\x02")};
    // The stale offset and bytes set just above must all be cleared. That shows an edit that
    // writes nothing resets the change.
    const QString said = edit(on.editor, &change);

    // Only the row with an empty name on the right checks the editor's confirmation.
    if (!text.isEmpty())
        QCOMPARE(said, text);
    QCOMPARE(change.first, RomOffset(0));
    QVERIFY(change.before.empty());
    QVERIFY(change.after.empty());
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
}

void TestTakeBack::spanChangedByAnotherWriter_data() {
    QTest::addColumn<QString>("theirs");
    QTest::newRow("the span's last byte changed") << "last byte";
    QTest::newRow("the span's last and first bytes changed") << "both ends";
    QTest::newRow("another copy of the program names the end zone") << "name";
}

void TestTakeBack::spanChangedByAnotherWriter() {
    QFETCH(QString, theirs);
    EditorOnRom on;
    RomChange change;
    on.editor.setEndzoneName(EndzoneSide::Left, "cardinals", &change);
    QVERIFY(!change.after.empty());

    // For "name", a second RomEditor writes a different left name. The other rows change single
    // bytes directly in the file.
    if (theirs == "name") {
        RomEditor other;
        acceptRom(other, on.rom.path());
        other.setEndzoneName(EndzoneSide::Left, "rams");
    } else {
        // The index of the span's last byte: first plus size minus one.
        QList<qint64> bytes{change.first + qint64(change.after.size()) - 1};
        if (theirs == "both ends")
            bytes << change.first;
        QByteArray changed = on.rom.bytes();
        for (const qint64 at : bytes)
            changed[at] = static_cast<char>(changed[at] ^ 0x40);
        synthetic::writeFile(on.rom.path(), changed);
    }
    const QByteArray changed = on.rom.bytes();

    // Both directions must decline and leave the file as the other writer left it.
    QCOMPARE(rewrite(on.editor, change, true), QString("not written"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), changed);
    // Nor is the change made again over bytes that are not the ones it replaced.
    QCOMPARE(rewrite(on.editor, change, false), QString("not written"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), changed);
}

void TestTakeBack::fileUnusableAtTheUndo_data() {
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("reason");

    QTest::newRow("deleted") << "deleted"
                             << "No such file or directory (error 2)";
    QTest::newRow("locked by another copy") << "locked"
                                            << "it is being changed by another program";
    QTest::newRow("no longer a rom") << "no rom"
                                     << "it is not a Tecmo Super Bowl rom";
}

void TestTakeBack::fileUnusableAtTheUndo() {
    QFETCH(QString, what);
    QFETCH(QString, reason);
    EditorOnRom on;
    RomChange change;
    on.editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[4], &change);

    // Held in an optional so the lock is taken only for the locked row. reset releases it after
    // the rewrite and before the file is read back.
    std::optional<OtherProgramsLock> lock;
    if (what == "deleted") {
        QVERIFY(QFile::remove(on.rom.path()));
    } else if (what == "locked") {
        lock.emplace(on.rom.path());
        QVERIFY(lock->locked());
    } else {
        QByteArray unsigned_ = on.rom.bytes();
        unsigned_[synthetic::kSignatureOffset] = 0;
        synthetic::writeFile(on.rom.path(), unsigned_);
    }
    // A deleted file has no bytes to compare, so held stays empty for that row.
    const QByteArray held = QFile::exists(on.rom.path()) ? on.rom.bytes() : QByteArray();

    // Each row's reason must appear inside the full refusal built from the path.
    QCOMPARE(rewrite(on.editor, change, true), refusal(on.rom.path(), reason));
    lock.reset();
    // A refused undo must not recreate a deleted file, and the other rows' files must still exist.
    QCOMPARE(QFile::exists(on.rom.path()), what != "deleted");
    if (what != "deleted")
        QOB_COMPARE_IMAGE(on.rom.bytes(), held);
}

void TestTakeBack::readOnlyAtTheUndo() {
    EditorOnRom on;
    RomChange change;
    on.editor.setEndzoneName(EndzoneSide::Right, "titans", &change);
    const QByteArray after = on.rom.bytes();
    // Keeps only the read permission bits, so the file can no longer be written.
    QVERIFY(QFile::setPermissions(on.rom.path(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    // The rewrite runs through runUnprivileged because a process with root privileges can write a
    // file whose permission bits forbid it.
    const QString answer = runUnprivileged([&] { return rewrite(on.editor, change, true); });

    QCOMPARE(answer, refusal(on.rom.path(), "Permission denied (error 13)"));
    // The refused undo must leave the file as the titans edit left it.
    QOB_COMPARE_IMAGE(on.rom.bytes(), after);
}

void TestTakeBack::rewriteRefused_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<qint64>("first");
    QTest::addColumn<QByteArray>("from");
    QTest::addColumn<QByteArray>("to");
    QTest::addColumn<QString>("message");
    const QByteArray rom = synthetic::romImage();
    QByteArray notARom = rom;
    notARom[synthetic::kSignatureOffset] = 0x00;
    // Two bytes where the left colour starts; and two on either side of a 512-byte boundary.
    const qint64 colour = rom_offsets::kLeft.colourFirst();
    const qint64 acrossBlocks = 0x2C5FF;
    const QByteArray two = rom.mid(colour, 2);
    QTest::newRow("a file that is not a ROM")
        << notARom << colour << notARom.mid(colour, 2) << QByteArray("\x01\x02")
        << "\": it is not a Tecmo Super Bowl rom.";
    // The image is cut to 0x2C700 bytes, and the expected message gives the file's length as the
    // reason.
    QTest::newRow("a ROM too short") << rom.left(0x2C700) << colour << two << QByteArray("\x01\x02")
                                     << "\": the file is too short to be a Tecmo Super Bowl rom.";
    // from holds two bytes and to holds one, so the lengths differ.
    QTest::newRow("bytes of another length")
        << rom << colour << two << QByteArray("\x01")
        << "\": the bytes to write do not match the bytes they replace.";
    QTest::newRow("a span across two blocks")
        << rom << acrossBlocks << rom.mid(acrossBlocks, 2) << QByteArray("\x01\x02")
        << "\": the bytes of the edit do not lie within one 512-byte block.";
}

void TestTakeBack::rewriteRefused() {
    QFETCH(QByteArray, image);
    QFETCH(qint64, first);
    QFETCH(QByteArray, from);
    QFETCH(QByteArray, to);
    QFETCH(QString, message);
    RomOnDisk rom(image);
    RomEditor editor;
    acceptRom(editor, rom.path());

    // Every row must throw a RomError; reaching QFAIL means the rewrite returned instead.
    try {
        rewriteSpan(editor, first, bytesOf(from), bytesOf(to));
        QFAIL("rewriteSpan wrote");
    } catch (const RomError& error) {
        const QString said = qtext(error.message());
        // The middle of the message is the file's path, so only its start and end are compared.
        QVERIFY2(said.startsWith(QStringLiteral("Could not change \"")), qPrintable(said));
        QVERIFY2(said.endsWith(message), qPrintable(said));
    }
    // A refusal must leave every byte of the file as it was.
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

QTEST_MAIN(TestTakeBack)
#include "test_take_back.moc"

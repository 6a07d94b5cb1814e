// Taking a change back: an edit tells which bytes it replaced, and a rewrite puts them back (or
// the new ones again) only while the span still holds what the other side of the change left.
#include "fs_path.h"
#include "rom_editor.h"
#include "rom_error.h"
#include "rom_file.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QDir>
#include <QtTest>

#include <fcntl.h>
#include <functional>
#include <unistd.h>

using synthetic::RomOnDisk;

Q_DECLARE_METATYPE(std::function<QString(RomEditor&, RomChange*)>)

namespace {

using Edit = std::function<QString(RomEditor&, RomChange*)>;

Edit naming(EndzoneSide side, const QString& text) {
    return [side, text](RomEditor& editor, RomChange* change) {
        return editor.writeEdit(RomEditor::nameEdit(side, text), change);
    };
}

Edit colouring(EndzoneSide side, std::size_t colour) {
    return [side, colour](RomEditor& editor, RomChange* change) {
        return editor.writeEdit(RomEditor::colourEdit(side, kEndzoneColours[colour]), change);
    };
}

// The span of change as the file at path holds it now.
QByteArray spanNow(const QString& path, const RomChange& change) {
    return synthetic::readFile(path).mid(change.first, change.before.size());
}

QString refusal(const QString& path, const QString& reason) {
    return "Could not change \"" + QDir::toNativeSeparators(path) + "\": " + reason + ".";
}

// The rewrite's outcome: "written", "not written" or the error's message.
QString rewrite(RomEditor& editor, const RomChange& change, bool back) {
    try {
        const bool written =
            back ? rewriteSpan(editor.RomPath(), change.first, change.after, change.before)
                 : rewriteSpan(editor.RomPath(), change.first, change.before, change.after);
        return written ? QStringLiteral("written") : QStringLiteral("not written");
    } catch (const RomError& error) {
        return error.message();
    }
}

} // namespace

class TestTakeBack : public QObject {
    Q_OBJECT

private slots:
    void undoAndRedo_data();
    void undoAndRedo();
    void severalChangesInOrder();
    void editThatChangesNothing();
    void spanChangedByAnotherWriter();
    void fileUnusableAtTheUndo_data();
    void fileUnusableAtTheUndo();
    void readOnlyAtTheUndo();
};

void TestTakeBack::undoAndRedo_data() {
    QTest::addColumn<Edit>("first");  // made before the change, not taken back
    QTest::addColumn<Edit>("change"); // the change taken back and made again

    const Edit none;
    // The synthetic ROM's random tiles are art that no name of the program leaves.
    QTest::newRow("left name over custom art") << none << naming(EndzoneSide::Left, "bears");
    QTest::newRow("right name over custom art") << none << naming(EndzoneSide::Right, "titans");
    QTest::newRow("left name over a name")
        << naming(EndzoneSide::Left, "ab") << naming(EndzoneSide::Left, "dolphins");
    QTest::newRow("right name over a name")
        << naming(EndzoneSide::Right, "jets") << naming(EndzoneSide::Right, "x");
    QTest::newRow("left colour") << none << colouring(EndzoneSide::Left, 1);
    QTest::newRow("right colour") << none << colouring(EndzoneSide::Right, 8);
    QTest::newRow("left colour over a colour")
        << colouring(EndzoneSide::Left, 3) << colouring(EndzoneSide::Left, 11);
    QTest::newRow("right colour with the left one set")
        << colouring(EndzoneSide::Left, 5) << colouring(EndzoneSide::Right, 0);
}

void TestTakeBack::undoAndRedo() {
    QFETCH(Edit, first);
    QFETCH(Edit, change);
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    if (first)
        first(editor, nullptr);
    const QByteArray before = rom.bytes();

    RomChange made;
    change(editor, &made);
    const QByteArray after = rom.bytes();
    QVERIFY(after != before);
    // The change covers every byte the edit changed, and says what they were and are.
    QCOMPARE(made.before.size(), made.after.size());
    QCOMPARE(before.mid(made.first, made.before.size()), made.before);
    QCOMPARE(spanNow(rom.path(), made), made.after);
    QCOMPARE(before.left(made.first), after.left(made.first));
    QCOMPARE(before.mid(made.first + made.before.size()),
             after.mid(made.first + made.before.size()));

    QCOMPARE(rewrite(editor, made, true), QString("written"));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
    QCOMPARE(rewrite(editor, made, false), QString("written"));
    QOB_COMPARE_IMAGE(rom.bytes(), after);
    QCOMPARE(rewrite(editor, made, true), QString("written"));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestTakeBack::severalChangesInOrder() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    // The right colour's byte lies between the left colour's two: their spans overlap.
    const QList<Edit> edits{colouring(EndzoneSide::Left, 2),  naming(EndzoneSide::Right, "rams"),
                            colouring(EndzoneSide::Right, 7), naming(EndzoneSide::Left, "bears"),
                            colouring(EndzoneSide::Left, 9),  naming(EndzoneSide::Left, "b")};
    QList<QByteArray> images{rom.bytes()};
    QList<RomChange> changes;
    for (const Edit& edit : edits) {
        RomChange change;
        edit(editor, &change);
        changes << change;
        images << rom.bytes();
    }

    for (qsizetype i = changes.size() - 1; i >= 0; --i) {
        QCOMPARE(rewrite(editor, changes[i], true), QString("written"));
        QOB_COMPARE_IMAGE(rom.bytes(), images[i]);
    }
    for (qsizetype i = 0; i < changes.size(); ++i) {
        QCOMPARE(rewrite(editor, changes[i], false), QString("written"));
        QOB_COMPARE_IMAGE(rom.bytes(), images[i + 1]);
    }
}

void TestTakeBack::editThatChangesNothing() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    RomChange change;
    QCOMPARE(editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, ""), &change),
             QString("No changes were made to the right endzone."));
    QVERIFY(change.before.isEmpty());
    QVERIFY(change.after.isEmpty());
}

void TestTakeBack::spanChangedByAnotherWriter() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    RomChange change;
    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Left, "bears"), &change);

    // Another program changes one byte of the span, the last one and then the first one.
    for (const qint64 at : {change.first + change.after.size() - 1, change.first}) {
        QByteArray changed = rom.bytes();
        changed[at] = static_cast<char>(changed[at] ^ 0x40);
        synthetic::writeFile(rom.path(), changed);

        QCOMPARE(rewrite(editor, change, true), QString("not written"));
        QOB_COMPARE_IMAGE(rom.bytes(), changed);
    }
    // Nor is the change made again over bytes that are not the ones it replaced.
    QCOMPARE(rewrite(editor, change, false), QString("not written"));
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
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    RomChange change;
    editor.writeEdit(RomEditor::colourEdit(EndzoneSide::Left, kEndzoneColours[4]), &change);

    int lock = -1;
    if (what == "deleted") {
        QVERIFY(QFile::remove(rom.path()));
    } else if (what == "locked") {
        lock = ::open(QFile::encodeName(rom.path()).constData(), O_RDWR | O_CLOEXEC);
        struct flock range {};
        range.l_type = F_WRLCK;
        range.l_whence = SEEK_SET;
        QCOMPARE(::fcntl(lock, F_OFD_SETLK, &range), 0);
    } else {
        QByteArray unsigned_ = rom.bytes();
        unsigned_[synthetic::kSignatureOffset] = 0;
        synthetic::writeFile(rom.path(), unsigned_);
    }
    const QByteArray held = QFile::exists(rom.path()) ? rom.bytes() : QByteArray();

    QCOMPARE(rewrite(editor, change, true), refusal(rom.path(), reason));
    if (lock >= 0)
        ::close(lock);
    QCOMPARE(QFile::exists(rom.path()), what != "deleted");
    if (what != "deleted")
        QOB_COMPARE_IMAGE(rom.bytes(), held);
}

void TestTakeBack::readOnlyAtTheUndo() {
    RomOnDisk rom;
    RomEditor editor;
    editor.acceptRom(fsPath(rom.path()));
    RomChange change;
    editor.writeEdit(RomEditor::nameEdit(EndzoneSide::Right, "titans"), &change);
    const QByteArray after = rom.bytes();
    QVERIFY(
        QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    const QString answer = runUnprivileged([&] { return rewrite(editor, change, true); });

    QCOMPARE(answer, refusal(rom.path(), "Permission denied (error 13)"));
    QOB_COMPARE_IMAGE(rom.bytes(), after);
}

QTEST_MAIN(TestTakeBack)
#include "test_take_back.moc"

// Edit > Undo and Redo: each change the window wrote into the ROM can be taken back and made
// again, byte for byte, with a confirmation; a step that cannot be written says why and keeps
// the history; the keys stay with a name field that has the focus and do nothing behind the
// help panel; another ROM brings its own history, and a file that is not a ROM none.
#include "editing_window.h"
#include "face_button.h"
#include "fs_path.h"
#include "other_programs_lock.h"
#include "rom_offsets.h"
#include "unprivileged.h"

#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QtTest>

using synthetic::RomOnDisk;

namespace {

// The only shortcut Edit > Undo carries, as editMenu checks.
const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
// Redo answers to both this and kRedoToo.
const QKeySequence kRedo(Qt::CTRL | Qt::Key_Y);
const QKeySequence kRedoToo(Qt::CTRL | Qt::SHIFT | Qt::Key_Z);

using Window = EditingWindow;

// The same ROM with other bytes at these offsets.
QByteArray withBytes(QByteArray image, const QMap<qint64, char>& bytes) {
    // The image is taken by value, so the caller's copy is untouched. Each key is an offset whose
    // byte is overwritten, and every offset must lie inside the image.
    for (auto it = bytes.cbegin(); it != bytes.cend(); ++it)
        image[it.key()] = it.value();
    return image;
}

} // namespace

class TestUndo : public QObject {
    Q_OBJECT

private slots:
    void editMenu();
    void undoAndRedo_data();
    void undoAndRedo();
    void severalChangesInOrder();
    void changeThatWritesNothingIsNotKept();
    void refusedWhenChangedByAnotherProgram();
    void anotherCopysNewerChangeIsNamedFirst();
    void failedStepKeepsTheHistory();
    void readOnlyAtTheUndo();
    void nameFieldKeepsItsOwnKeys();
    void keysDeadBehindTheHelpPanel();
    void anotherRomStartsAnewHistory_data();
    void anotherRomStartsAnewHistory();
};

// Checks the menu bar and the Edit menu layout, then follows the Undo and Redo item names through
// two changes, two undos and a new change.
void TestUndo::editMenu() {
    Window window;
    QStringList titles;
    for (const QAction* menu : window.form.menuBar()->actions())
        titles << menu->text();
    QCOMPARE(titles, (QStringList{"&File", "&Edit", "Help"}));
    auto* edit = window.find<QMenu>("mnuEdit");
    QList<QAction*> items = edit->actions();
    // Five entries: Undo, Redo, a separator at index 2, Revert and History. The separator is
    // removed before the list comparison.
    QCOMPARE(items.size(), 5);
    QVERIFY(items[2]->isSeparator());
    items.removeAt(2);
    QCOMPARE(items,
             (QList<QAction*>{window.action("mnuUndoItem"), window.action("mnuRedoItem"),
                              window.action("mnuRevertItem"), window.action("mnuHistoryItem")}));
    QCOMPARE(window.action("mnuUndoItem")->shortcuts(), QList<QKeySequence>{kUndo});
    QCOMPARE(window.action("mnuRedoItem")->shortcuts(), (QList<QKeySequence>{kRedo, kRedoToo}));
    // With no change made yet, Undo and Redo read bare and off, while Revert and History are
    // already on.
    QCOMPARE(window.undoItem(), QString("&Undo (off)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
    QCOMPARE(shownAction(window.action("mnuRevertItem")), QString("Revert to &Original... (on)"));
    QCOMPARE(shownAction(window.action("mnuHistoryItem")), QString("&History... (on)"));

    // Command20 sets the left end zone's colour, so the Undo item names that change.
    window.click("Command20");
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Color (on)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
    window.save("Text2", "titans");
    QCOMPARE(window.undoItem(), QString("&Undo Right Endzone Name (on)"));

    // Each undo moves the newest change over to Redo and names the next older change under Undo.
    window.action("mnuUndoItem")->trigger();
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Color (on)"));
    QCOMPARE(window.redoItem(), QString("&Redo Right Endzone Name (on)"));
    window.action("mnuUndoItem")->trigger();
    QCOMPARE(window.undoItem(), QString("&Undo (off)"));
    QCOMPARE(window.redoItem(), QString("&Redo Left Endzone Color (on)"));
    // A new change drops what could have been redone.
    window.click("Command8");
    // Command8 is a right end zone colour. Its entry replaces both the left colour still waiting
    // to be redone and the "Redo" name.
    QCOMPARE(window.undoItem(), QString("&Undo Right Endzone Color (on)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
}

// Each change is a string handed to window.make: a field name and text to save, such as "Text1
// bears", or a button name such as "Command20". When a first change is given, undo returns to the
// state after it rather than to the opened image.
void TestUndo::undoAndRedo_data() {
    QTest::addColumn<QByteArray>("image");    // the ROM as it is opened
    QTest::addColumn<QString>("first");       // a change made before, "" for none
    QTest::addColumn<QString>("change");      // the change taken back and made again
    QTest::addColumn<QString>("undoMessage"); // and what each step says
    QTest::addColumn<QString>("redoMessage");

    const QByteArray random = synthetic::romImage();
    // The synthetic ROM's random tiles are art that QOB could not have written.
    QTest::newRow("left name over custom art")
        << random << ""
        << "Text1 bears"
        << "The left endzone name has been changed back to its earlier art."
        << "The left endzone name has been changed to BEARS.";
    QTest::newRow("right name over custom art")
        << random << ""
        << "Text2 titans"
        << "The right endzone name has been changed back to its earlier art."
        << "The right endzone name has been changed to TITANS.";
    // First sets the left name to AB, so the undo message can name the earlier name instead of
    // art.
    QTest::newRow("left name over a name") << random << "Text1 ab"
                                           << "Text1 dolphins"
                                           << "The left endzone name has been changed back to AB."
                                           << "The left endzone name has been changed to DOLPHINS.";
    // The first save is three spaces, which the undo message calls blank.
    QTest::newRow("right name over a blank name")
        << random << "Text2   "
        << "Text2 x"
        << "The right endzone name has been changed back to blank."
        << "The right endzone name has been changed to X.";
    // A W has no letter of its own: the name reads back with a space in its place.
    QTest::newRow("name read back as the end zone shows it")
        << random << "Text1 jets"
        << "Text1 wow"
        << "The left endzone name has been changed back to JETS."
        << "The left endzone name has been changed to O.";
    QTest::newRow("left colour over a colour")
        << random << "Command11"
        << "Command20"
        << "The Color for the left endzone has been changed back to gray."
        << "The Color for the left endzone has been changed to light blue.";
    QTest::newRow("right colour over a colour")
        << random << "Command8"
        << "Command2"
        << "The Color for the right endzone has been changed back to green."
        << "The Color for the right endzone has been changed to dark red.";
    // 0x3B at the right colour's first offset matches none of the twelve colours. The undo message
    // therefore names the raw code.
    QTest::newRow("right colour over a code that is none of the twelve")
        << withBytes(random, {{rom_offsets::kRight.colour[0], 0x3B}}) << ""
        << "Command25"
        << "The Color for the right endzone has been changed back to 0x3B."
        << "The Color for the right endzone has been changed to gray.";
    // The left colour's two bytes hold different codes, so the undo message names both instead of
    // one colour.
    QTest::newRow("left colour over bytes that disagree")
        << withBytes(random,
                     {{rom_offsets::kLeft.colour[0], 0x0F}, {rom_offsets::kLeft.colour[1], 0x21}})
        << ""
        << "Command22"
        << "The Color for the left endzone has been changed back to 0x0F and 0x21."
        << "The Color for the left endzone has been changed to gold.";
}

// The image is written over the window's ROM file, and Load Rom is triggered so the window reads
// that image before any change.
void TestUndo::undoAndRedo() {
    QFETCH(QByteArray, image);
    QFETCH(QString, first);
    QFETCH(QString, change);
    QFETCH(QString, undoMessage);
    QFETCH(QString, redoMessage);
    Window window;
    synthetic::writeFile(window.rom.path(), image);
    window.dialogs.fileAnswers = {window.rom.path()};
    window.action("mnuOpenItem")->trigger();
    if (!first.isEmpty())
        window.make(first);
    auto* left = window.find<QLineEdit>("Text1");
    auto* right = window.find<QLineEdit>("Text2");
    // Snapshot of the two fields' readouts, so the test can check that the undo brings the same
    // readout back.
    const QString placeholdersBefore = left->placeholderText() + '|' + right->placeholderText();
    const QByteArray before = window.rom.bytes();
    window.make(change);
    const QByteArray after = window.rom.bytes();
    QVERIFY(after != before);
    // Cleared so the comparisons below count only what the undo and redo steps say.
    window.dialogs.messages.clear();
    // The key goes to the button last clicked, not to a name field.
    QVERIFY(!qobject_cast<QLineEdit*>(QApplication::focusWidget()));

    window.press(kUndo);
    QCOMPARE(window.dialogs.messages, QStringList{undoMessage});
    QOB_COMPARE_IMAGE(window.rom.bytes(), before);
    // The readout shows the end zone as it is again.
    QCOMPARE(left->placeholderText() + '|' + right->placeholderText(), placeholdersBefore);

    window.press(kRedo);
    QCOMPARE(window.dialogs.messages, (QStringList{undoMessage, redoMessage}));
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);

    // The second redo shortcut gives the same message and bytes as the first.
    window.press(kUndo);
    window.press(kRedoToo);
    QCOMPARE(window.dialogs.messages,
             (QStringList{undoMessage, redoMessage, undoMessage, redoMessage}));
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);
}

// Five changes, alternating sides and kinds, are undone one by one and then redone, with the file
// checked against a snapshot at every step.
void TestUndo::severalChangesInOrder() {
    Window window;
    QList<QByteArray> images{window.rom.bytes()};
    window.click("Command18"); // left orange
    images << window.rom.bytes();
    window.save("Text2", "rams");
    images << window.rom.bytes();
    window.click("Command4"); // right dark blue: its byte lies between the left colour's two
    images << window.rom.bytes();
    window.save("Text1", "bears");
    images << window.rom.bytes();
    window.click("Command15"); // left green
    images << window.rom.bytes();
    auto* colour = window.find<FaceButton>("Command18");

    // images holds six snapshots: the opened ROM and one after each change. For size 6, i runs 4,
    // 3, 2, 1, 0, and each undo must give back images[i]. At i == 1 only the orange change is
    // left.
    for (qsizetype i = images.size() - 2; i >= 0; --i) {
        window.action("mnuUndoItem")->trigger();
        QOB_COMPARE_IMAGE(window.rom.bytes(), images[i]);
        if (i == 1)
            QVERIFY(colour->isCurrent()); // the left end zone is orange again
    }
    QCOMPARE(window.undoItem(), QString("&Undo (off)"));
    // Once the orange change is undone too, its button is no longer the current colour.
    QVERIFY(!colour->isCurrent());
    for (qsizetype i = 1; i < images.size(); ++i) {
        window.action("mnuRedoItem")->trigger();
        QOB_COMPARE_IMAGE(window.rom.bytes(), images[i]);
    }
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
    // One message for each of the five changes, five undos and five redos.
    QCOMPARE(window.dialogs.messages.size(), 5 + 5 + 5);
}

// A save that writes nothing gives a message but adds no history. Clicking the same colour twice
// keeps only one entry, so a single undo leaves Undo off.
void TestUndo::changeThatWritesNothingIsNotKept() {
    Window window;
    window.save("Text1", "");
    QCOMPARE(window.message(), QString("No changes were made to the left endzone."));
    QCOMPARE(window.undoItem(), QString("&Undo (off)"));
    window.click("Command13");
    window.click("Command13"); // the same colour again: the bytes stay as they are
    window.action("mnuUndoItem")->trigger();
    QCOMPARE(window.undoItem(), QString("&Undo (off)"));
}

// After a left colour change, the file's bytes are altered behind the window. The undo must
// refuse, keep the file as the other program left it, and keep the entry on the Undo side.
void TestUndo::refusedWhenChangedByAnotherProgram() {
    Window window;
    window.click("Command12"); // left blue
    const QByteArray ours = window.rom.bytes();
    // Another program gives the left end zone's first colour byte another code.
    const QByteArray theirs = withBytes(ours, {{rom_offsets::kLeft.colour[0], 0x16}});
    // Overwrites the whole file with bytes that differ from ours only in the left colour's first
    // byte.
    synthetic::writeFile(window.rom.path(), theirs);
    window.dialogs.messages.clear();

    window.action("mnuUndoItem")->trigger();

    QCOMPARE(window.message(), QString("The Color for the left endzone has been changed by "
                                       "another program since; nothing was undone."));
    QOB_COMPARE_IMAGE(window.rom.bytes(), theirs);
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Color (on)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));

    // With the bytes as QOB left them the same undo goes through; a redo over bytes that
    // another program changed is refused in the same way.
    synthetic::writeFile(window.rom.path(), ours);
    // With the file restored to ours, the same undo succeeds, and the entry moves over to Redo.
    window.action("mnuUndoItem")->trigger();
    QCOMPARE(window.redoItem(), QString("&Redo Left Endzone Color (on)"));
    const QByteArray undone = window.rom.bytes();
    // Then the second left colour byte is changed behind the window, so the redo finds bytes it
    // did not write.
    synthetic::writeFile(window.rom.path(),
                         withBytes(undone, {{rom_offsets::kLeft.colour[1], 0x02}}));
    window.action("mnuRedoItem")->trigger();
    QCOMPARE(window.message(), QString("The Color for the left endzone has been changed by "
                                       "another program since; nothing was redone."));
    QCOMPARE(window.redoItem(), QString("&Redo Left Endzone Color (on)"));
}

// Another copy of QOB changed the ROM since the Edit menu named its change: the undo writes
// nothing and says why, the menu then names that copy's change, and the next undo takes it
// back.
void TestUndo::anotherCopysNewerChangeIsNamedFirst() {
    Window window;
    window.save("Text1", "bears");
    const QByteArray ours = window.rom.bytes();
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Name (on)"));
    {
        // A second RomEditor opens the same file and writes a right end zone colour. It is
        // destroyed at the closing brace, before the window's undo runs.
        RomEditor otherCopy;
        otherCopy.acceptRom(fsPath(window.rom.path()));
        otherCopy.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[5]);
    }
    const QByteArray both = window.rom.bytes();
    window.dialogs.messages.clear();

    window.action("mnuUndoItem")->trigger();

    QCOMPARE(window.message(), QString("Another copy of QOB has changed \"rom.nes\" since; "
                                       "nothing was undone. The Edit menu now names its newest "
                                       "change."));
    QOB_COMPARE_IMAGE(window.rom.bytes(), both);
    QCOMPARE(window.undoItem(), QString("&Undo Right Endzone Color (on)"));
    // The newly named change from the other copy is undone first, leaving the file as the window's
    // own save left it.
    window.action("mnuUndoItem")->trigger();
    QOB_COMPARE_IMAGE(window.rom.bytes(), ours);
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Name (on)"));
}

// An undo that cannot be written is reported, the entry stays on the Undo side, and the same undo
// succeeds once the file is free again.
void TestUndo::failedStepKeepsTheHistory() {
    Window window;
    window.save("Text2", "titans");
    const QByteArray after = window.rom.bytes();
    window.dialogs.messages.clear();
    {
        // The lock is held only for this block, so the undo after the block finds the file free.
        const OtherProgramsLock lock(window.rom.path());
        QVERIFY(lock.locked());
        window.action("mnuUndoItem")->trigger();
    }

    // Said as a SAVE that cannot be written says it; the window goes on.
    QCOMPARE(window.dialogs.messages, QStringList{"Could not change \"" + window.rom.path() +
                                                  "\": it is being changed by another program."});
    // The failed step neither moves the entry to Redo nor drops it.
    QCOMPARE(window.undoItem(), QString("&Undo Right Endzone Name (on)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
    QVERIFY(window.form.isVisible());
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);
    window.action("mnuUndoItem")->trigger();
    QCOMPARE(window.message(),
             QString("The right endzone name has been changed back to its earlier art."));
}

// The ROM file's permissions are set to read only for everyone, and then an undo is tried.
void TestUndo::readOnlyAtTheUndo() {
    Window window;
    window.click("Command5");
    const QByteArray after = window.rom.bytes();
    window.dialogs.messages.clear();
    QVERIFY(QFile::setPermissions(window.rom.path(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    // The messages and the Undo item name are read inside the lambda and returned as one string,
    // so the check compares what the trigger left.
    const QString seen = runUnprivileged([&] {
        window.action("mnuUndoItem")->trigger();
        return window.dialogs.messages.join('\n') + '\n' + window.undoItem();
    });

    QCOMPARE(seen, "Could not change \"" + window.rom.path() +
                       "\": Permission denied (error 13).\n&Undo Right Endzone Color (on)");
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);
}

// With focus in a name field, the undo and redo keys act on the field's typed text, not on the
// ROM's history.
void TestUndo::nameFieldKeepsItsOwnKeys() {
    Window window;
    // Waits until the window is active, so the keys sent below reach the focused field.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    window.click("Command17"); // left yellow
    const QByteArray after = window.rom.bytes();
    window.dialogs.messages.clear();
    auto* field = window.find<QLineEdit>("Text1");
    field->setFocus();
    QTest::keyClicks(field, "bea");

    window.press(kUndo);
    // Undo clears the three typed letters, and redo brings them back. Neither shows a message or
    // touches the file.
    QCOMPARE(field->text(), QString());
    window.press(kRedo);
    QCOMPARE(field->text(), QString("bea"));
    window.press(kUndo);
    window.press(kRedoToo);
    QCOMPARE(field->text(), QString("bea"));

    QVERIFY(window.dialogs.messages.isEmpty());
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);
    QCOMPARE(window.undoItem(), QString("&Undo Left Endzone Color (on)"));
}

// Ctrl+H opens the help panel. While it is visible, all four key presses do nothing; after a
// double-click closes it, undo works again.
void TestUndo::keysDeadBehindTheHelpPanel() {
    Window window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    window.click("Command25"); // right gray
    window.click("Command6");  // right yellow
    const QByteArray after = window.rom.bytes();
    window.dialogs.messages.clear();
    QTest::keyClick(&window.form, Qt::Key_H, Qt::ControlModifier);
    auto* help = window.find<QPlainTextEdit>("Text3");
    QVERIFY(help->isVisible());

    // Two undos, two redos in between: none of them may leave a message, change the file or change
    // the Undo item.
    for (const QKeySequence& keys : {kUndo, kRedo, kRedoToo, kUndo})
        window.press(keys);

    QVERIFY(window.dialogs.messages.isEmpty());
    QOB_COMPARE_IMAGE(window.rom.bytes(), after);
    QCOMPARE(window.undoItem(), QString("&Undo Right Endzone Color (on)"));

    // Once the panel is closed the key undoes the change.
    QTest::mouseDClick(help->viewport(), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    // Undoes the yellow click, leaving the earlier gray click as the current colour.
    window.press(kUndo);
    QCOMPARE(window.message(),
             QString("The Color for the right endzone has been changed back to gray."));
}

// Only loading the same ROM again, or cancelling, keeps the history. Another ROM, or a file that
// is not a ROM, clears it.
void TestUndo::anotherRomStartsAnewHistory_data() {
    QTest::addColumn<QString>("pick"); // through File > Load Rom
    QTest::addColumn<bool>("kept");

    QTest::newRow("another rom") << "other" << false;
    QTest::newRow("the same rom again") << "same" << true;
    QTest::newRow("a file that is not a rom") << "not a rom" << false;
    QTest::newRow("cancel") << "cancel" << true;
}

void TestUndo::anotherRomStartsAnewHistory() {
    QFETCH(QString, pick);
    QFETCH(bool, kept);
    Window window;
    RomOnDisk other(synthetic::romImage(synthetic::kRomSize, 7), "other.nes");
    RomOnDisk notARom(synthetic::romImage(4096), "notes.nes");
    window.click("Command14");
    const QByteArray after = window.rom.bytes();

    // Maps the row's pick to the path the dialog returns. Any pick not named here, as with
    // "cancel", gives an empty path.
    window.dialogs.fileAnswers = {pick == "other"       ? other.path()
                                  : pick == "same"      ? window.rom.path()
                                  : pick == "not a rom" ? notARom.path()
                                                        : QString()};
    window.action("mnuOpenItem")->trigger();

    QCOMPARE(window.undoItem(),
             kept ? QString("&Undo Left Endzone Color (on)") : QString("&Undo (off)"));
    QCOMPARE(window.redoItem(), QString("&Redo (off)"));
    // window.rom is always the first ROM's file. If the history was kept, the undo restores its
    // opened image. Otherwise the undo writes nothing, and the file still holds the change.
    window.press(kUndo);
    QOB_COMPARE_IMAGE(window.rom.bytes(), kept ? synthetic::romImage() : after);
}

QTEST_MAIN(TestUndo)
#include "test_undo.moc"

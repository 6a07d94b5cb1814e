// The history that outlives the window: a new window on the same ROM undoes what an earlier one
// wrote; Revert to Original puts back the ROM as QOB first found it, after a question, and is
// itself taken back by Undo; the History window lists the changes and steps to the line
// clicked; a data folder that cannot hold the history costs the user one warning, not the edit.
#include "editing_window.h"
#include "editor/rom_editor.h"
#include "rom_offsets.h"
#include "unprivileged.h"

#include <QDir>
#include <QLabel>
#include <QUndoView>
#include <QtTest>

#include <memory>

using synthetic::RomOnDisk;

namespace {

const QKeySequence kUndo(Qt::CTRL | Qt::Key_Z);
const QKeySequence kRedo(Qt::CTRL | Qt::Key_Y);

const QString kRevertQuestion =
    "Revert the end zones of this rom to what they held before QOB first changed them?";

// A window on the ROM at path, past its start-up.
std::unique_ptr<EditingWindow> windowOn(const QString& path) {
    auto window = std::make_unique<EditingWindow>(path);
    window->dialogs.messages.clear();
    return window;
}

// The History window's lines as the user reads them, the selected one in brackets.
QString historyLines(const QUndoView* list) {
    QStringList lines;
    const QAbstractItemModel* model = list->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        const QModelIndex index = model->index(row, 0);
        const QString text = index.data().toString();
        lines << (list->selectionModel()->isSelected(index) ? '[' + text + ']' : text);
    }
    return lines.join(" | ");
}

// "Left Endzone Color, 17:05": a change as its line reads, with the time it was made today
// (milliseconds since 1970, UTC).
QString line(const QString& change, std::int64_t time) {
    return change + ", " +
           QDateTime::fromMSecsSinceEpoch(time, Qt::UTC).toLocalTime().toString("HH:mm");
}

// The ROM with bytes from another program at offset.
QByteArray withByte(QByteArray image, qint64 offset, char byte) {
    image[offset] = byte;
    return image;
}

} // namespace

class TestLastingHistory : public QObject {
    Q_OBJECT

private slots:
    void newWindowUndoesTheLastOnesChange_data();
    void newWindowUndoesTheLastOnesChange();
    void revertToOriginal_data();
    void revertToOriginal();
    void itemsNeedARom();
    void historyWindowStepsToTheLineClicked_data();
    void historyWindowStepsToTheLineClicked();
    void limitSaidUnderTheList();
    void dataFolderThatCannotBeWritten_data();
    void dataFolderThatCannotBeWritten();
};

void TestLastingHistory::newWindowUndoesTheLastOnesChange_data() {
    QTest::addColumn<QStringList>("changes"); // made in the first window
    QTest::addColumn<QString>("undoItem");    // the second window's Edit menu
    QTest::addColumn<QString>("undoMessage"); // what its Ctrl+Z says
    QTest::addColumn<QString>("redoMessage"); // and its Ctrl+Y

    QTest::newRow("left colour over a colour")
        << QStringList{"Command11", "Command20"} << "&Undo Left Endzone Color (on)"
        << "The Color for the left endzone has been changed back to gray."
        << "The Color for the left endzone has been changed to light blue.";
    // The synthetic ROM's random tiles are art that QOB could not have written.
    QTest::newRow("right name over custom art")
        << QStringList{"Text2 titans"} << "&Undo Right Endzone Name (on)"
        << "The right endzone name has been changed back to its earlier art."
        << "The right endzone name has been changed to TITANS.";
    QTest::newRow("name over a name on the other side")
        << QStringList{"Text1 ab", "Command3", "Text1 bears"} << "&Undo Left Endzone Name (on)"
        << "The left endzone name has been changed back to AB."
        << "The left endzone name has been changed to BEARS.";
}

void TestLastingHistory::newWindowUndoesTheLastOnesChange() {
    QFETCH(QStringList, changes);
    QFETCH(QString, undoItem);
    QFETCH(QString, undoMessage);
    QFETCH(QString, redoMessage);
    RomOnDisk rom;
    QByteArray before;
    QByteArray after;
    {
        const auto first = windowOn(rom.path());
        for (const QString& change : changes) {
            before = rom.bytes();
            first->make(change);
        }
        after = rom.bytes();
        QVERIFY(after != before);
    }

    const auto second = windowOn(rom.path());
    // The left name field has the focus, with no typing of its own to take back: the keys go
    // to the Edit menu.
    QCOMPARE(QApplication::focusWidget(), second->find("Text1"));
    QCOMPARE(second->undoItem(), undoItem);
    QCOMPARE(second->redoItem(), QString("&Redo (off)"));
    second->press(kUndo);
    QCOMPARE(second->dialogs.messages, QStringList{undoMessage});
    QOB_COMPARE_IMAGE(rom.bytes(), before);
    second->press(kRedo);
    QCOMPARE(second->dialogs.messages, (QStringList{undoMessage, redoMessage}));
    QOB_COMPARE_IMAGE(rom.bytes(), after);
    QVERIFY(second->dialogs.warnings.isEmpty());
}

void TestLastingHistory::revertToOriginal_data() {
    QTest::addColumn<bool>("yes"); // the answer to the question

    QTest::newRow("yes") << true;
    QTest::newRow("no") << false;
}

void TestLastingHistory::revertToOriginal() {
    QFETCH(bool, yes);
    RomOnDisk rom; // custom art in both end zones
    const QByteArray original = rom.bytes();
    {
        // An earlier window's changes, and one of qob-cli's.
        const auto earlier = windowOn(rom.path());
        earlier->make("Text1 bears");
        earlier->make("Command4");
    }
    {
        RomEditor commandLine(FrontEnd::CommandLine);
        QCOMPARE(commandLine.openRom(rom.path().toStdString()).result, CheckResult::Supported);
        commandLine.setEndzoneName(EndzoneSide::Right, "rams");
    }
    const auto window = windowOn(rom.path());
    window->make("Command12");
    window->make("Text1 lions");
    window->make("Command25");
    window->press(kUndo); // a change that could be made again is no part of the ROM
    const QByteArray changed = rom.bytes();
    window->dialogs.messages.clear();
    window->dialogs.yesAnswers = {yes};

    window->action("mnuRevertItem")->trigger();

    QCOMPARE(window->dialogs.questions, QStringList{kRevertQuestion});
    QVERIFY(window->dialogs.warnings.isEmpty());
    if (!yes) {
        QCOMPARE(window->dialogs.messages, QStringList());
        QOB_COMPARE_IMAGE(rom.bytes(), changed);
        QCOMPARE(window->undoItem(), QString("&Undo Left Endzone Name (on)"));
        QCOMPARE(window->redoItem(), QString("&Redo Right Endzone Color (on)"));
        return;
    }
    QCOMPARE(window->dialogs.messages.size(), 1);
    QCOMPARE(window->dialogs.messages.constFirst(),
             QString("The end zones of \"rom.nes\" are as QOB first found them: the left endzone "
                     "color is 0x82 and 0x21 again, the right endzone color is 0x72 again, the "
                     "left endzone name is custom art again, the right endzone name is custom "
                     "art again."));
    QOB_COMPARE_IMAGE(rom.bytes(), original);
    QCOMPARE(window->find<QLineEdit>("Text1")->placeholderText(), QString("(custom art)"));
    QCOMPARE(window->undoItem(), QString("&Undo Revert to Original (on)"));
    QCOMPARE(window->redoItem(), QString("&Redo (off)"));

    // The revert is one change: Undo takes all of it back, and Redo makes it again.
    window->press(kUndo);
    QOB_COMPARE_IMAGE(rom.bytes(), changed);
    QCOMPARE(window->undoItem(), QString("&Undo Left Endzone Name (on)"));
    QCOMPARE(window->redoItem(), QString("&Redo Revert to Original (on)"));
    window->press(kRedo);
    QOB_COMPARE_IMAGE(rom.bytes(), original);
    QCOMPARE(window->dialogs.messages.size(), 3);
}

void TestLastingHistory::itemsNeedARom() {
    RomOnDisk notARom(synthetic::romImage(4096), "notes.nes");
    EditingWindow window(false);
    const auto items = [&] {
        return shownAction(window.action("mnuRevertItem")) + " | " +
               shownAction(window.action("mnuHistoryItem"));
    };
    QCOMPARE(items(), QString("Revert to &Original... (off) | &History... (off)"));
    window.loadRom(window.rom.path());
    QCOMPARE(items(), QString("Revert to &Original... (on) | &History... (on)"));
    window.loadRom(notARom.path());
    QCOMPARE(items(), QString("Revert to &Original... (off) | &History... (off)"));
}

void TestLastingHistory::historyWindowStepsToTheLineClicked_data() {
    QTest::addColumn<QList<int>>("clicks");    // the lines clicked, one after the other
    QTest::addColumn<bool>("changedBehind");   // whether another program changes the third
    QTest::addColumn<int>("shownAfter");       // the ROM as it was after this many changes
    QTest::addColumn<QStringList>("messages"); // the box of the last click, line by line

    const QString leftColourBack = "The Color for the left endzone has been changed back to ";
    QTest::newRow("back three")
        << QList<int>{1} << false << 1
        << QStringList{"The right endzone name has been changed back to its earlier art.",
                       leftColourBack + "gray.",
                       "The left endzone name has been changed back to BEARS."};
    QTest::newRow("back to before the first")
        << QList<int>{0} << false << 0
        << QStringList{"The right endzone name has been changed back to its earlier art.",
                       leftColourBack + "gray.",
                       "The left endzone name has been changed back to BEARS.",
                       "The left endzone name has been changed back to its earlier art."};
    QTest::newRow("back and forward again")
        << QList<int>{0, 3} << false << 3
        << QStringList{"The left endzone name has been changed to BEARS.",
                       "The left endzone name has been changed to LIONS.",
                       "The Color for the left endzone has been changed to dark red."};
    QTest::newRow("stops where another program changed the ROM")
        << QList<int>{0} << true << 3
        << QStringList{"The right endzone name has been changed back to its earlier art.",
                       "The Color for the left endzone has been changed by another program "
                       "since; nothing was undone."};
}

void TestLastingHistory::historyWindowStepsToTheLineClicked() {
    QFETCH(QList<int>, clicks);
    QFETCH(bool, changedBehind);
    QFETCH(int, shownAfter);
    QFETCH(QStringList, messages);
    EditingWindow window;
    // The left end zone starts gray, so that its colour is read back by name.
    synthetic::writeFile(window.rom.path(),
                         withByte(withByte(window.rom.bytes(), rom_offsets::kLeft.colour[0], 0x2D),
                                  rom_offsets::kLeft.colour[1], 0x2D));
    QList<QByteArray> images{window.rom.bytes()};
    for (const char* change : {"Text1 bears", "Text1 lions", "Command21", "Text2 rams"}) {
        window.make(change);
        images << window.rom.bytes();
    }
    const std::vector<HistoryChange>& changes = window.form.editor().history().changes;
    QCOMPARE(changes.size(), std::size_t{4});
    window.action("mnuHistoryItem")->trigger();
    auto* history = window.find<QWidget>("frmHistory");
    QVERIFY(QTest::qWaitForWindowExposed(history));
    QCOMPARE(history->windowTitle(), QString("History"));
    auto* list = history->findChild<QUndoView*>("List1");
    QVERIFY(list);
    QCOMPARE(historyLines(list), "Before these changes | " +
                                     line("Left Endzone Name", changes[0].time) + " | " +
                                     line("Left Endzone Name", changes[1].time) + " | " +
                                     line("Left Endzone Color", changes[2].time) + " | [" +
                                     line("Right Endzone Name", changes[3].time) + ']');
    QVERIFY(!history->findChild<QWidget*>("Label1")->isVisible());
    if (changedBehind) {
        // Another program gives the left end zone's first colour byte another code.
        synthetic::writeFile(window.rom.path(),
                             withByte(images[4], rom_offsets::kLeft.colour[0], 0x16));
        images[3] = withByte(images[3], rom_offsets::kLeft.colour[0], 0x16);
    }

    for (const int row : clicks) {
        window.dialogs.messages.clear();
        const QRect line = list->visualRect(list->model()->index(row, 0));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QTRY_COMPARE(window.dialogs.messages.size(), 1);
    }

    QCOMPARE(window.dialogs.messages.constFirst().split('\n'), messages);
    QOB_COMPARE_IMAGE(window.rom.bytes(), images[shownAfter]);
    // The list and the Edit menu show where the ROM is now.
    QVERIFY(list->selectionModel()->isSelected(list->model()->index(shownAfter, 0)));
    const QStringList names{"Left Endzone Name", "Left Endzone Name", "Left Endzone Color",
                            "Right Endzone Name"};
    QCOMPARE(window.undoItem(),
             shownAfter == 0 ? QString("&Undo (off)") : "&Undo " + names[shownAfter - 1] + " (on)");
    QCOMPARE(window.redoItem(),
             shownAfter == 4 ? QString("&Redo (off)") : "&Redo " + names[shownAfter] + " (on)");
}

void TestLastingHistory::limitSaidUnderTheList() {
    RomOnDisk rom;
    windowOn(rom.path())->make("Command12"); // left blue
    // Between the two windows another program changes a byte of the left end zone's colour.
    const QByteArray changed = withByte(rom.bytes(), rom_offsets::kLeft.colour[1], 0x16);
    synthetic::writeFile(rom.path(), changed);

    const auto window = windowOn(rom.path());
    QCOMPARE(window->undoItem(), QString("&Undo (off)"));
    QCOMPARE(window->redoItem(), QString("&Redo (off)"));
    window->action("mnuHistoryItem")->trigger();
    auto* history = window->find<QWidget>("frmHistory");
    QVERIFY(QTest::qWaitForWindowExposed(history));
    auto* label = history->findChild<QLabel*>("Label1");
    QVERIFY(label->isVisible());
    QCOMPARE(label->text(),
             QString("The Color for the left endzone was changed by another program since QOB "
                     "changed it; the history reaches back only to then."));
    QVERIFY(window->dialogs.warnings.isEmpty());
    QOB_COMPARE_IMAGE(rom.bytes(), changed);
}

void TestLastingHistory::dataFolderThatCannotBeWritten_data() {
    QTest::addColumn<QString>("blocker"); // what stands where the history is kept
    QTest::addColumn<QString>("reason");  // as the warning gives it

    QTest::newRow("a folder the user cannot write") << "read-only folder"
                                                    << "Permission denied";
    QTest::newRow("a file in the folder's place") << "file"
                                                  << "Not a directory";
}

void TestLastingHistory::dataFolderThatCannotBeWritten() {
    QFETCH(QString, blocker);
    QFETCH(QString, reason);
    QTemporaryDir dataHome;
    QVERIFY(dataHome.isValid());
    // Everybody may look into it; only the test's user may write there.
    QVERIFY(QFile::setPermissions(dataHome.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                       QFile::ExeOwner | QFile::ReadOther |
                                                       QFile::ExeOther));
    const QString folder = dataHome.path() + "/QOB";
    if (blocker == "file")
        synthetic::writeFile(folder, "not a folder");
    const QByteArray oldDataHome = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", dataHome.path().toLocal8Bit());
    EditingWindow window;
    // The child that makes the edits runs as another user, who may write the ROM but not the
    // data folder.
    QVERIFY(QFile::setPermissions(window.rom.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                         QFile::ReadOther | QFile::WriteOther));
    const QByteArray original = window.rom.bytes();
    QCOMPARE(window.dialogs.warnings, QStringList());

    const QString seen = runUnprivileged([&] {
        window.click("Command20");
        window.save("Text2", "titans");
        return window.dialogs.messages.join('\n') + "\n--\n" + window.dialogs.warnings.join('\n') +
               "\n--\n" + window.undoItem();
    });
    qputenv("XDG_DATA_HOME", oldDataHome);

    const QStringList parts = seen.split("\n--\n");
    QCOMPARE(parts.size(), 3);
    // Each edit is made and confirmed as ever; one warning, after the first, names the folder
    // and why it cannot be written.
    QCOMPARE(parts[0], QString("The Color for the left endzone has been changed to light blue.\n"
                               "The right endzone name has been changed to TITANS."));
    const QStringList warnings = parts[1].split('\n');
    QCOMPARE(warnings.size(), 1);
    QCOMPARE(warnings[0],
             "Changes to \"rom.nes\" cannot be undone after QOB closes: the folder \"" + folder +
                 "\" cannot be written: " + reason + '.');
    // The history lasts as long as the window.
    QCOMPARE(parts[2], QString("&Undo Right Endzone Name (on)"));
    EditingWindow reference; // the same edits where the history can be kept
    reference.click("Command20");
    reference.save("Text2", "titans");
    QVERIFY(reference.rom.bytes() != original);
    QOB_COMPARE_IMAGE(window.rom.bytes(), reference.rom.bytes());
    // Nothing was left in the data folder.
    QCOMPARE(QDir(dataHome.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
             blocker == "file" ? QStringList{"QOB"} : QStringList());
    if (blocker == "file")
        QCOMPARE(synthetic::readFile(folder), QByteArray("not a folder"));
}

QTEST_MAIN(TestLastingHistory)
#include "test_lasting_history.moc"

// Clicks on SAVE and colour buttons: what they write into the ROM and what the user is told,
// also when the write cannot be done.
#include "core_text.h"
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "main_window_fixture.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using synthetic::RomOnDisk;

// Each test opens a fresh main window on a synthetic ROM. It then checks the messages kept by the
// fake dialogs and the file's bytes.
class TestEditing : public QObject {
    Q_OBJECT

private slots:
    void saveButton_data();
    void saveButton();
    void colourButton_data();
    void colourButton();
    void nameFieldsTakeNineCharacters();
    void failedWriteIsReportedAndProgramGoesOn();
    void readOnlyRomIsReported();
};

void TestEditing::saveButton_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");

    // The message shows typed text upper-cased. An empty field is reported as no change, and the
    // expected bytes still come from the same edit made through the core.
    QTest::newRow("left") << "Text1"
                          << "Command10"
                          << "bears"
                          << "The left endzone name has been changed to BEARS.";
    QTest::newRow("right") << "Text2"
                           << "Command26"
                           << "titans"
                           << "The right endzone name has been changed to TITANS.";
    QTest::newRow("left, empty") << "Text1"
                                 << "Command10"
                                 << ""
                                 << "No changes were made to the left endzone.";
    QTest::newRow("right, empty") << "Text2"
                                  << "Command26"
                                  << ""
                                  << "No changes were made to the right endzone.";
}

void TestEditing::saveButton() {
    QFETCH(QString, field);
    QFETCH(QString, button);
    QFETCH(QString, typed);
    QFETCH(QString, message);
    MainWindowFixture open;
    // The same edit made straight through the core, on a copy, tells which bytes to expect.
    RomOnDisk reference(open.rom.bytes());
    // The reference copy lies in a folder of its own, so the core's edit never touches the file
    // the window has open.
    RomEditor editor;
    editor.acceptRom(fsPath(reference.path()));
    editor.setEndzoneName(field == "Text1" ? EndzoneSide::Left : EndzoneSide::Right, utf8(typed));

    // The text is typed before the click, so the SAVE click must read the field itself. The
    // comparison allows exactly one message.
    QTest::keyClicks(open.find<QLineEdit>(field), typed);
    QTest::mouseClick(open.find(button), Qt::LeftButton);

    QCOMPARE(open.dialogs.messages, QStringList{message});
    QOB_COMPARE_IMAGE(open.rom.bytes(), reference.bytes());
}

void TestEditing::colourButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QList<qint64>>("offsets");
    QTest::addColumn<int>("code");

    struct Row {
        const char* left;
        const char* right;
        const char* colour;
        int code;
    };
    // Each row pairs a left and a right button that share one colour name and code. A left click
    // writes the code to two offsets and a right click to one.
    const Row grid[] = {
        {"Command11", "Command25", "gray", 0x2D},    {"Command20", "Command3", "light blue", 0x21},
        {"Command18", "Command5", "orange", 0x17},   {"Command16", "Command7", "teal", 0x1C},
        {"Command12", "Command24", "blue", 0x12},    {"Command13", "Command23", "red", 0x16},
        {"Command17", "Command6", "yellow", 0x28},   {"Command19", "Command4", "dark blue", 0x02},
        {"Command21", "Command2", "dark red", 0x07}, {"Command22", "Command1", "gold", 0x18},
        {"Command14", "Command9", "purple", 0x14},   {"Command15", "Command8", "green", 0x1A},
    };
    // Rows are named like "Command11: left gray", so a failure names the button clicked.
    for (const Row& row : grid) {
        QTest::addRow("%s: left %s", row.left, row.colour)
            << row.left
            << QString("The Color for the left endzone has been changed to %1.").arg(row.colour)
            << QList<qint64>{0x2C423, 0x2C41E} << row.code;
        QTest::addRow("%s: right %s", row.right, row.colour)
            << row.right
            << QString("The Color for the right endzone has been changed to %1.").arg(row.colour)
            << QList<qint64>{0x2C41F} << row.code;
    }
}

void TestEditing::colourButton() {
    QFETCH(QString, button);
    QFETCH(QString, message);
    QFETCH(QList<qint64>, offsets);
    QFETCH(int, code);
    MainWindowFixture open;
    // The expected image is before with only the row's offsets set to code. For example, the
    // Command25 row expects 0x2D at 0x2C41F and no other byte changed.
    const QByteArray before = open.rom.bytes();

    QTest::mouseClick(open.find(button), Qt::LeftButton);

    QCOMPARE(open.dialogs.messages, QStringList{message});
    QMap<qint64, std::uint8_t> writes;
    for (qint64 offset : offsets)
        writes[offset] = static_cast<std::uint8_t>(code);
    QOB_COMPARE_IMAGE(open.rom.bytes(), synthetic::patched(before, writes));
}

void TestEditing::nameFieldsTakeNineCharacters() {
    MainWindowFixture open;
    for (const char* name : {"Text1", "Text2"}) {
        auto* field = open.find<QLineEdit>(name);
        // Eleven letters are typed but nine are kept, so both fields cap their length while the
        // user types.
        QTest::keyClicks(field, "abcdefghijk");
        QCOMPARE(field->text(), QString("abcdefghi"));
    }
}

void TestEditing::failedWriteIsReportedAndProgramGoesOn() {
    MainWindowFixture open;
    // Zeroing the signature byte of a fresh image makes the file fail the window's check while the
    // window still has it open. Nothing is reloaded.
    QByteArray replaced = synthetic::romImage();
    replaced[synthetic::kSignatureOffset] = 0;
    synthetic::writeFile(open.rom.path(), replaced);
    const QString refusal =
        "Could not change \"" + open.rom.path() + "\": it is not a Tecmo Super Bowl rom.";

    QTest::keyClicks(open.find<QLineEdit>("Text2"), "titans");
    QTest::mouseClick(open.find("Command26"), Qt::LeftButton);
    QTest::mouseClick(open.find("Command15"), Qt::LeftButton);

    // The SAVE click and the colour click each give the same refusal once, and neither writes to
    // the file.
    QCOMPARE(open.dialogs.messages, (QStringList{refusal, refusal}));
    QOB_COMPARE_IMAGE(open.rom.bytes(), replaced);
    QVERIFY(open.form.isVisible());
    QVERIFY(open.find("Command26")->isVisible());

    // Once a good ROM is back the same window writes again.
    synthetic::writeFile(open.rom.path(), synthetic::romImage());
    // There is no reload between putting a good image back and clicking, so each click checks the
    // file anew. Text2 still holds "titans" from before.
    QTest::mouseClick(open.find("Command26"), Qt::LeftButton);
    QCOMPARE(open.dialogs.messages.last(),
             QString("The right endzone name has been changed to TITANS."));
}

void TestEditing::readOnlyRomIsReported() {
    MainWindowFixture open;
    const QByteArray before = open.rom.bytes();
    // The file is made read-only for everyone. The owner-only-writable folder also keeps the child
    // from replacing it.
    QVERIFY(QFile::setPermissions(open.rom.path(),
                                  QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));

    // The click runs in a child under another user, because root can write through read-only bits.
    // Only the child's joined messages return to the parent.
    const QString shown = runUnprivileged([&] {
        QTest::mouseClick(open.find("Command25"), Qt::LeftButton);
        return open.dialogs.messages.join('\n');
    });

    QCOMPARE(shown, "Could not change \"" + open.rom.path() + "\": Permission denied (error 13).");
    // The file must be unchanged after the refused write. The child's own window state ends when
    // it exits.
    QOB_COMPARE_IMAGE(open.rom.bytes(), before);
}

QTEST_MAIN(TestEditing)
#include "test_editing.moc"

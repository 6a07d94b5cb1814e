// A ROM named from outside (qob FILE, as a file manager starts it): the title hands over to a
// main window that checks that file instead of asking for one, with the start-up flow's
// outcomes. Without a name, the main window asks with the open-file dialog.
#include "fake_dialogs.h"
#include "form1.h"
#include "form_controls.h"
#include "frm_splash.h"
#include "fs_path.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QAction>
#include <QDir>
#include <QtTest>

#include <optional>

using synthetic::RomOnDisk;

namespace {

const QString kMustOpen = "You must first open a Tecmo Super Bowl rom.";

} // namespace

class TestRomFromOutside : public QObject {
    Q_OBJECT

private slots:
    void startUp_data();
    void startUp();
    void unreadableFileIsNamed();
    void laterLoadsStillAsk();
};

void TestRomFromOutside::startUp_data() {
    QTest::addColumn<QString>("named"); // the file named from outside; "none" names nothing
    QTest::addColumn<int>("fileDialogs");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("supported rom opens without asking")
        << "rom" << 0 << "shown" << QStringList() << true;
    // A rejected file gets the start-up flow's words, not those of File > Load Rom.
    // First which file could not be used and why ("%1" stands for its path).
    QTest::newRow("not a rom")
        << "not a rom" << 0 << "hidden"
        << QStringList{"Could not read \"%1\": it is not a Tecmo Super Bowl rom.", kMustOpen}
        << false;
    QTest::newRow("too short")
        << "too short" << 0 << "hidden"
        << QStringList{"Could not read \"%1\": the file is too short to be a Tecmo Super Bowl "
                       "rom.",
                       kMustOpen}
        << false;
    QTest::newRow("missing file")
        << "missing file" << 0 << "hidden"
        << QStringList{"Could not read \"%1\": No such file or directory (error 2).", kMustOpen}
        << false;
    QTest::newRow("folder") << "folder" << 0 << "hidden"
                            << QStringList{"Could not read \"%1\": it is not a regular file.",
                                           kMustOpen}
                            << false;
    // An empty name names no file: the same outcome as a Cancel, without a dialog.
    QTest::newRow("empty name") << "empty" << 0 << "hidden" << QStringList{kMustOpen} << false;
    QTest::newRow("no name asks") << "none" << 1 << "shown" << QStringList() << true;
}

void TestRomFromOutside::startUp() {
    QFETCH(QString, named);
    QFETCH(int, fileDialogs);
    QFETCH(QString, controls);
    QFETCH(QStringList, messages);
    QFETCH(bool, accepted);
    RomOnDisk rom(synthetic::romImage(), "bowl.nes");
    QByteArray unsigned_ = synthetic::romImage();
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    RomOnDisk notARom(unsigned_, "notes.nes");
    RomOnDisk tooShort(synthetic::romImage(4096), "short.nes");
    QDir(rom.dir()).mkdir("folder.nes");
    const QString missing = QDir(rom.dir()).filePath("missing.nes");
    const QByteArray before = rom.bytes();

    std::optional<QString> path;
    if (named == "rom")
        path = rom.path();
    else if (named == "not a rom")
        path = notARom.path();
    else if (named == "too short")
        path = tooShort.path();
    else if (named == "missing file")
        path = missing;
    else if (named == "folder")
        path = QDir(rom.dir()).filePath("folder.nes");
    else if (named == "empty")
        path = QString();
    FakeDialogs dialogs;
    dialogs.fileAnswers = {rom.path()}; // what the dialog would answer, if it were asked
    frmSplash splash(dialogs, path);
    splash.show();

    QTest::keyClick(&splash, Qt::Key_Space);

    Form1* form = splash.mainWindow();
    QVERIFY(form && form->isVisible());
    QVERIFY(!splash.isVisible());
    QCOMPARE(dialogs.fileDialogs, fileDialogs);
    for (QString& message : messages)
        message.replace("%1", path.value_or(QString()));
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(editingControlsState(form), controls);
    QCOMPARE(form->editor().RomPath(), fsPath(accepted ? rom.path() : QString()));
    // Opening and checking never writes: the ROM is as it was, and no file was made.
    QCOMPARE(rom.bytes(), before);
    QVERIFY(!QFileInfo::exists(missing));
}

void TestRomFromOutside::unreadableFileIsNamed() {
    RomOnDisk rom(synthetic::romImage(), "bowl.nes");
    QVERIFY(QFile::setPermissions(rom.path(), QFile::WriteOwner));

    const QString shown = runUnprivileged([&] {
        FakeDialogs dialogs;
        frmSplash splash(dialogs, rom.path());
        splash.show();
        QTest::keyClick(&splash, Qt::Key_Space);
        return dialogs.messages.join('\n') + '\n' + editingControlsState(splash.mainWindow());
    });

    QCOMPARE(shown.split('\n'),
             (QStringList{"Could not read \"" + rom.path() + "\": Permission denied (error 13).",
                          kMustOpen, "hidden"}));
}

void TestRomFromOutside::laterLoadsStillAsk() {
    RomOnDisk rom(synthetic::romImage(), "bowl.nes");
    RomOnDisk other(synthetic::romImage(), "other.nes");
    FakeDialogs dialogs;
    dialogs.fileAnswers = {other.path()};
    frmSplash splash(dialogs, rom.path());
    splash.show();
    QTest::keyClick(&splash, Qt::Key_Space);
    QCOMPARE(splash.mainWindow()->editor().RomPath(), fsPath(rom.path()));

    splash.mainWindow()->findChild<QAction*>("mnuOpenItem")->trigger();

    QCOMPARE(dialogs.fileDialogs, 1);
    QCOMPARE(splash.mainWindow()->editor().RomPath(), fsPath(other.path()));
}

QTEST_MAIN(TestRomFromOutside)
#include "test_rom_from_outside.moc"

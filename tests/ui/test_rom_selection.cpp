// Choosing the ROM: at start and through File > Load Rom, with the messages and the editing
// controls each outcome leaves.
#include "fake_dialogs.h"
#include "form1.h"
#include "form_controls.h"
#include "fs_path.h"
#include "synthetic_rom.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using synthetic::RomOnDisk;

namespace {

// Expected whenever start-up ends without a ROM. Rows that load a ROM later still list it first,
// because the start-up message comes before the first File > Load Rom.
const QString kMustOpen = "You must first open a Tecmo Super Bowl rom.";
// Expected only from File > Load Rom, and only after a ROM was accepted. A missing path gets these
// same words.
const QString kNotARom = "This is not a Tecmo Super Bowl rom.";

// The files a test can choose, by the name its rows use.
class Choices {
public:
    // Members are built in declaration order, so m_rom's directory already exists when the body
    // makes folder.nes in it. That name ends in .nes but is a directory. notes.nes is built with
    // romImage(4096), and the rows treat it as the rejected file.
    Choices()
        : m_rom(synthetic::romImage(), "bowl.nes"), m_other(synthetic::romImage(), "other.nes"),
          m_notARom(synthetic::romImage(4096), "notes.nes") {
        QDir(m_rom.dir()).mkdir("folder.nes");
    }

    // Turns a row's choice name into the path the fake dialog returns. "cancel" gives an empty
    // QString. "missing file" and "folder" lie in m_rom's directory, and "missing file" is never
    // created.
    QString path(const QString& choice) const {
        if (choice == "cancel")
            return QString();
        if (choice == "rom")
            return m_rom.path();
        if (choice == "other rom")
            return m_other.path();
        if (choice == "not a rom")
            return m_notARom.path();
        if (choice == "missing file")
            return QDir(m_rom.dir()).filePath("missing.nes");
        if (choice == "folder")
            return QDir(m_rom.dir()).filePath("folder.nes");
        // A misspelt choice name in a row stops the whole run here instead of returning a path.
        qFatal("no such choice");
    }

private:
    RomOnDisk m_rom;
    RomOnDisk m_other;
    RomOnDisk m_notARom;
};

} // namespace

class TestRomSelection : public QObject {
    Q_OBJECT

private slots:
    void selection_data();
    void selection();
    void namesSurviveASelection();
};

// Each row gives the picks in order: the first answers the start-up dialog, and each later one
// answers one File > Load Rom. The row also gives the expected editingControlsState string, every
// message text in order, and the choice whose path RomPath must end up holding.
void TestRomSelection::selection_data() {
    QTest::addColumn<QStringList>("picks"); // at start-up, then through each File > Load Rom
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("accepted");

    QTest::newRow("start: supported rom")
        << QStringList{"rom"} << "shown" << QStringList() << "rom";
    QTest::newRow("start: cancel")
        << QStringList{"cancel"} << "hidden" << QStringList{kMustOpen} << "cancel";
    // At start a rejected file gets the same words as a Cancel.
    QTest::newRow("start: not a rom")
        << QStringList{"not a rom"} << "hidden" << QStringList{kMustOpen} << "cancel";
    QTest::newRow("start: missing file")
        << QStringList{"missing file"} << "hidden" << QStringList{kMustOpen} << "cancel";
    QTest::newRow("start: folder")
        << QStringList{"folder"} << "hidden" << QStringList{kMustOpen} << "cancel";

    QTest::newRow("load: another rom")
        << QStringList{"rom", "other rom"} << "shown" << QStringList() << "other rom";
    QTest::newRow("load: cancel keeps everything")
        << QStringList{"rom", "cancel"} << "shown" << QStringList() << "rom";
    // Unlike a missing file, a directory chosen at load gives no message and leaves the controls
    // shown.
    QTest::newRow("load: folder is passed over in silence")
        << QStringList{"rom", "folder"} << "shown" << QStringList() << "rom";
    // The old path stays, but the hidden controls keep it out of reach.
    QTest::newRow("load: not a rom hides the controls")
        << QStringList{"rom", "not a rom"} << "hidden" << QStringList{kNotARom} << "rom";
    QTest::newRow("load: missing file is not a rom")
        << QStringList{"rom", "missing file"} << "hidden" << QStringList{kNotARom} << "rom";
    QTest::newRow("load: rom after none")
        << QStringList{"cancel", "rom"} << "shown" << QStringList{kMustOpen} << "rom";
    // Only one kMustOpen is expected, so a second Cancel made through Load Rom with no ROM adds no
    // message.
    QTest::newRow("load: cancel after none")
        << QStringList{"cancel", "cancel"} << "hidden" << QStringList{kMustOpen} << "cancel";
}

// All answers are queued before Form1 is built; each dialog the form opens takes the next one.
void TestRomSelection::selection() {
    QFETCH(QStringList, picks);
    QFETCH(QString, controls);
    QFETCH(QStringList, messages);
    QFETCH(QString, accepted);
    Choices choices;
    FakeDialogs dialogs;
    for (const QString& pick : picks)
        dialogs.fileAnswers << choices.path(pick);
    Form1 form(dialogs);

    form.runStartUp();
    form.show();
    // The loop starts at 1 because runStartUp already used picks[0]. For {"rom", "other rom"} it
    // triggers Load Rom once.
    for (qsizetype load = 1; load < picks.size(); ++load)
        form.findChild<QAction*>("mnuOpenItem")->trigger();

    // One dialog per pick, so Load Rom still opens its dialog after a start-up Cancel has hidden
    // the controls.
    QCOMPARE(dialogs.fileDialogs, picks.size());
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(editingControlsState(&form), controls);
    QCOMPARE(form.editor().RomPath(), fsPath(choices.path(accepted)));
    QVERIFY(!form.findChild<QWidget*>("Text3")->isVisible());
    // Confirms that no step created the missing file, which would make the "missing file" rows
    // test an existing path.
    QVERIFY(!QFileInfo::exists(choices.path("missing file")));
}

// The answers are: rom at start, then "not a rom", which hides the controls, then "other rom",
// which shows them again.
void TestRomSelection::namesSurviveASelection() {
    Choices choices;
    FakeDialogs dialogs;
    dialogs.fileAnswers = {choices.path("rom"), choices.path("not a rom"),
                           choices.path("other rom")};
    Form1 form(dialogs);
    form.runStartUp();
    form.show();
    auto* left = form.findChild<QLineEdit*>("Text1");
    auto* right = form.findChild<QLineEdit*>("Text2");
    // Typed but never saved, so only the fields themselves hold these names.
    QTest::keyClicks(left, "bears");
    QTest::keyClicks(right, "titans");

    form.findChild<QAction*>("mnuOpenItem")->trigger();
    form.findChild<QAction*>("mnuOpenItem")->trigger();

    QCOMPARE(editingControlsState(&form), QString("shown"));
    QCOMPARE(left->text(), QString("bears"));
    QCOMPARE(right->text(), QString("titans"));
}

QTEST_MAIN(TestRomSelection)
#include "test_rom_selection.moc"

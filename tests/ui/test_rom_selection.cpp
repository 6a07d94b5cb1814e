// Choosing the ROM: at start and through File > Load Rom, with the messages and the editing
// controls each outcome leaves.
#include "fake_dialogs.h"
#include "form1.h"
#include "form_controls.h"
#include "synthetic_rom.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QtTest>

using synthetic::RomOnDisk;

namespace {

const QString kMustOpen = "You must first open a Tecmo Super Bowl rom.";
const QString kNotARom = "This is not a Tecmo Super Bowl rom.";

// The files a test can choose, by the name its rows use.
class Choices {
public:
    Choices()
        : m_rom(synthetic::romImage(), "bowl.nes"), m_other(synthetic::romImage(), "other.nes"),
          m_notARom(synthetic::romImage(4096), "notes.nes") {
        QDir(m_rom.dir()).mkdir("folder.nes");
    }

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
    void startUp_data();
    void startUp();
    void loadRom_data();
    void loadRom();
    void namesSurviveASelection();
};

void TestRomSelection::startUp_data() {
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("accepted");

    QTest::newRow("supported rom") << "rom"
                                   << "shown" << QStringList() << "rom";
    QTest::newRow("cancel") << "cancel"
                            << "hidden" << QStringList{kMustOpen} << "cancel";
    // At start a rejected file gets the same words as a Cancel.
    QTest::newRow("not a rom") << "not a rom"
                               << "hidden" << QStringList{kMustOpen} << "cancel";
    QTest::newRow("missing file") << "missing file"
                                  << "hidden" << QStringList{kMustOpen} << "cancel";
    QTest::newRow("folder") << "folder"
                            << "hidden" << QStringList{kMustOpen} << "cancel";
}

void TestRomSelection::startUp() {
    QFETCH(QString, choice);
    QFETCH(QString, controls);
    QFETCH(QStringList, messages);
    QFETCH(QString, accepted);
    Choices choices;
    FakeDialogs dialogs;
    dialogs.fileAnswers = {choices.path(choice)};
    Form1 form(dialogs);

    form.runStartUp();
    form.show();

    QCOMPARE(dialogs.fileDialogs, 1);
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(editingControlsState(&form), controls);
    QCOMPARE(form.editor().RomPath(), choices.path(accepted));
    QVERIFY(!form.findChild<QWidget*>("Text3")->isVisible());
    QVERIFY(!QFileInfo::exists(choices.path("missing file")));
}

void TestRomSelection::loadRom_data() {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<QString>("controls");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("accepted");

    QTest::newRow("another rom") << "rom"
                                 << "other rom"
                                 << "shown" << QStringList() << "other rom";
    QTest::newRow("cancel keeps everything") << "rom"
                                             << "cancel"
                                             << "shown" << QStringList() << "rom";
    QTest::newRow("folder is passed over in silence") << "rom"
                                                      << "folder"
                                                      << "shown" << QStringList() << "rom";
    // The old path stays, but the hidden controls keep it out of reach.
    QTest::newRow("not a rom hides the controls") << "rom"
                                                  << "not a rom"
                                                  << "hidden" << QStringList{kNotARom} << "rom";
    QTest::newRow("missing file is not a rom") << "rom"
                                               << "missing file"
                                               << "hidden" << QStringList{kNotARom} << "rom";
    QTest::newRow("rom after none") << "cancel"
                                    << "rom"
                                    << "shown" << QStringList{kMustOpen} << "rom";
    QTest::newRow("cancel after none") << "cancel"
                                       << "cancel"
                                       << "hidden" << QStringList{kMustOpen} << "cancel";
}

void TestRomSelection::loadRom() {
    QFETCH(QString, first);
    QFETCH(QString, choice);
    QFETCH(QString, controls);
    QFETCH(QStringList, messages);
    QFETCH(QString, accepted);
    Choices choices;
    FakeDialogs dialogs;
    dialogs.fileAnswers = {choices.path(first), choices.path(choice)};
    Form1 form(dialogs);
    form.runStartUp();
    form.show();

    form.findChild<QAction*>("mnuOpenItem")->trigger();

    QCOMPARE(dialogs.fileDialogs, 2);
    QCOMPARE(dialogs.messages, messages);
    QCOMPARE(editingControlsState(&form), controls);
    QCOMPARE(form.editor().RomPath(), choices.path(accepted));
    QVERIFY(!QFileInfo::exists(choices.path("missing file")));
}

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

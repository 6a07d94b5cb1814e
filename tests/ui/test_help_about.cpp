// The help panel over the main window, the About message and the Help menu's shortcuts.
#include "form_controls.h"
#include "help_panel.h"
#include "main_window_fixture.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QtTest>

namespace {

// The expected help lines. Joined with CRLF they must equal helpText() plus one trailing CRLF.
// Split on newlines, the panel's text gives these lines plus an empty last entry.
const QStringList kHelpLines = {
    "::::::::::::::",
    "QOB (Quorvel)",
    "::::::::::::::",
    "BY VANTOR",
    "",
    "",
    "INTRODUCTION",
    "-------------",
    "QOB is a program that enables the user to change the name and color of the endzones in "
    "the NES Tecmo Super Bowl rom. ",
    "",
    "HOW TO USE",
    "-----------",
    "When you start QOB a dialog will pop up prompting you to select a TSB rom for NES.",
    "",
    "CHANGING ENDZONE NAME- To change the endzone name simply type in the name you want into "
    "the textbox and click save. The name cannot exceed 9 letters. Also w's and z's are not "
    "supported. If you use a word with w's or z's it will leave a blank where that letter "
    "goes. ",
    "",
    "CHANGING ENDZONE COLOR- To change the endzone color simply click on the color you want "
    "to change it to. By doing this you will also change the midfield logo,stripe and "
    "tecmo(35yd line) logo color. ",
    "",
    "FILE OPEN- Use this to open another TSB rom to edit.",
    "",
    "QOB HELP- Use this to view this help document. To close help just double-click inside "
    "the help box.",
    "",
    "",
    "DOUBLE CLICK TO CLOSE HELP",
};

// The help panel is the plain text edit named Text3, and find asserts that it exists.
QPlainTextEdit* helpPanel(const MainWindowFixture& window) {
    return window.find<QPlainTextEdit>("Text3");
}

} // namespace

// Each test builds its own window, so help shown in one test never carries over to another.
class TestHelpAbout : public QObject {
    Q_OBJECT

private slots:
    void helpText();
    void helpPanelLook();
    void openAndClose_data();
    void openAndClose();
    void about();
    void menus();
    void shortcutsFromAnyControl_data();
    void shortcutsFromAnyControl();
};

void TestHelpAbout::helpText() {
    // helpText is checked before any window exists, so its text cannot depend on an open ROM.
    QCOMPARE(::helpText(), kHelpLines.join("\r\n") + "\r\n");
    MainWindowFixture window;
    window.action("mnuHelpQOB")->trigger();
    QCOMPARE(helpPanel(window)->toPlainText().split('\n'), kHelpLines + QStringList{""});
}

void TestHelpAbout::helpPanelLook() {
    MainWindowFixture window;
    QPlainTextEdit* help = helpPanel(window);
    window.action("mnuHelpQOB")->trigger();

    QCOMPARE(help->geometry(), QRect(4, 4, 197, 249));
    QVERIFY(help->isReadOnly());
    QCOMPARE(help->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(help->verticalScrollBar()->isVisible());
    QCOMPARE(help->palette().color(QPalette::Base), QColor(0xFF, 0xFF, 0xE1));
    // It lies above every other control: whatever is under it, a click lands on the help.
    for (const char* name : {"Text1", "Command26", "Command15", "Label5"}) {
        // childAt returns the topmost widget at a point, so a hit on the help or on one of its
        // parts, such as its viewport, shows the panel covers that control.
        const QWidget* below = window.form.findChild<QWidget*>(name);
        const QWidget* hit = help->parentWidget()->childAt(below->geometry().center());
        QVERIFY2(hit == help || help->isAncestorOf(hit), name);
    }
    QVERIFY(help->textInteractionFlags() & Qt::TextSelectableByMouse);
}

void TestHelpAbout::openAndClose_data() {
    QTest::addColumn<bool>("withRom");
    QTest::newRow("with a rom") << true;
    QTest::newRow("without a rom") << false;
}

// Runs with and without a ROM, so the editing controls start shown or hidden. Opening and closing
// help must leave that state as it found it.
void TestHelpAbout::openAndClose() {
    QFETCH(bool, withRom);
    MainWindowFixture window(withRom);
    const QString controls = editingControlsState(&window.form);
    QPlainTextEdit* help = helpPanel(window);
    QVERIFY(!help->isVisible());

    window.action("mnuHelpQOB")->trigger();
    QVERIFY(help->isVisible());
    // A second trigger keeps the panel open instead of toggling it, and a single click inside does
    // nothing. Only a double click closes it.
    window.action("mnuHelpQOB")->trigger();
    QVERIFY(help->isVisible());
    QTest::mouseClick(help->viewport(), Qt::LeftButton);
    QVERIFY(help->isVisible());
    QCOMPARE(editingControlsState(&window.form), controls);

    QTest::mouseDClick(help->viewport(), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    QCOMPARE(editingControlsState(&window.form), controls);
    // No message appears at any point, so opening and closing help never goes through the dialogs.
    QVERIFY(window.dialogs.messages.isEmpty());
}

void TestHelpAbout::about() {
    // About answers without a ROM open.
    MainWindowFixture window(false);
    window.action("mnuQOB")->trigger();
    QCOMPARE(window.dialogs.messages, QStringList{"QOB (Quorvel) by Vantor"});
}

void TestHelpAbout::menus() {
    MainWindowFixture window;
    auto* file = window.form.findChild<QMenu*>("mnuFile");
    auto* help = window.form.findChild<QMenu*>("mnuHelp");
    QCOMPARE(file->title(), QString("&File"));
    QCOMPARE(help->title(), QString("Help"));
    // Action lists are compared in order, so an added or reordered menu item fails the test.
    QCOMPARE(file->actions(),
             (QList<QAction*>{window.action("mnuOpenItem"), window.action("mnuExitItem")}));
    QCOMPARE(help->actions(),
             (QList<QAction*>{window.action("mnuHelpQOB"), window.action("mnuQOB")}));
    QCOMPARE(window.action("mnuOpenItem")->text(), QString("&Load Rom"));
    QCOMPARE(window.action("mnuExitItem")->text(), QString("E&xit"));
    QCOMPARE(window.action("mnuHelpQOB")->text(), QString("QOB &Help"));
    QCOMPARE(window.action("mnuQOB")->text(), QString("&About QOB"));
    QCOMPARE(window.action("mnuHelpQOB")->shortcut(), QKeySequence("Ctrl+H"));
    QCOMPARE(window.action("mnuQOB")->shortcut(), QKeySequence("Ctrl+A"));
}

void TestHelpAbout::shortcutsFromAnyControl_data() {
    QTest::addColumn<QString>("focus");
    QTest::newRow("left name field") << "Text1";
    QTest::newRow("right name field") << "Text2";
    QTest::newRow("SAVE button") << "Command10";
    QTest::newRow("colour button") << "Command8";
}

void TestHelpAbout::shortcutsFromAnyControl() {
    QFETCH(QString, focus);
    MainWindowFixture window;
    // Shortcuts are sent only once the window is active, hence the wait before any key.
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    auto* control = window.form.findChild<QWidget*>(focus);
    control->setFocus();
    // A name field gets text so the end of the test can check that neither shortcut changed it.
    if (auto* field = qobject_cast<QLineEdit*>(control))
        field->setText("bears");

    QTest::keyClick(control, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(window.dialogs.messages, QStringList{"QOB (Quorvel) by Vantor"});
    QTest::keyClick(control, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(helpPanel(window)->isVisible());
    // With the help up and holding the focus, About still answers.
    helpPanel(window)->setFocus();
    QTest::keyClick(helpPanel(window), Qt::Key_A, Qt::ControlModifier);
    // A second About message proves Ctrl+A still reached About while the help panel held the
    // focus.
    QCOMPARE(window.dialogs.messages.size(), 2);
    if (auto* field = qobject_cast<QLineEdit*>(control))
        QCOMPARE(field->text(), QString("bears"));
}

QTEST_MAIN(TestHelpAbout)
#include "test_help_about.moc"

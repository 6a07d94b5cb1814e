// A user at the keyboard: the help panel keeps the keys away from the controls it covers,
// Enter presses a focused button, the focus mark shows on every face, and a full name of wide
// letters shows whole in its field.
#include "appearance.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "face_button.h"
#include "game/endzone_glyphs.h"
#include "main_window_fixture.h"
#include "name_field_font.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QtTest>

using synthetic::RomOnDisk;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// The contrast ratio of two colours as the eye reads them (1 to 21).
double contrast(const QColor& a, const QColor& b) {
    const auto luminance = [](const QColor& c) {
        const auto linear = [](double v) {
            return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) + 0.0722 * linear(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

const char* const kFaceButtons[] = {
    "Command10", "Command26", // SAVE
    "Command11", "Command20", "Command18", "Command16", "Command12", "Command13",
    "Command17", "Command19", "Command21", "Command22", "Command14", "Command15",
    "Command25", "Command3",  "Command5",  "Command7",  "Command24", "Command23",
    "Command6",  "Command4",  "Command2",  "Command1",  "Command9",  "Command8",
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT

private slots:
    void helpPanelTakesTheKeys_data();
    void helpPanelTakesTheKeys();
    void enterPressesButton_data();
    void enterPressesButton();
    void focusMark_data();
    void focusMark();
    void nineWideCapitalsFit_data();
    void nineWideCapitalsFit();
};

void TestKeyboard::helpPanelTakesTheKeys_data() {
    QTest::addColumn<bool>("withRom");
    QTest::addColumn<QString>("focusBefore"); // "" for no control

    QTest::newRow("from the left name field") << true << "Text1";
    QTest::newRow("from a SAVE button") << true << "Command10";
    QTest::newRow("from a colour button") << true << "Command8";
    QTest::newRow("without a rom") << false << "";
}

void TestKeyboard::helpPanelTakesTheKeys() {
    QFETCH(bool, withRom);
    QFETCH(QString, focusBefore);
    MainWindowFixture window(withRom);
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    const QByteArray before = window.rom.bytes();
    if (!focusBefore.isEmpty())
        window.find(focusBefore)->setFocus();
    auto* help = window.find<QPlainTextEdit>("Text3");

    QTest::keyClick(&window.form, Qt::Key_H, Qt::ControlModifier);
    QVERIFY(help->isVisible());
    QCOMPARE(QApplication::focusWidget(), help);

    // Typing, then Tab or Shift+Tab and Space, Enter: nothing under the panel hears it.
    QTest::keyClicks(QApplication::focusWidget(), "xyz");
    for (const auto& [key, modifiers] :
         {std::pair{Qt::Key_Tab, Qt::NoModifier}, std::pair{Qt::Key_Tab, Qt::ShiftModifier},
          std::pair{Qt::Key_Backtab, Qt::ShiftModifier}}) {
        for (int n = 0; n < 30; ++n) {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCOMPARE(QApplication::focusWidget(), help);
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    }
    // Even a control given the focus by other means hands it back to the panel.
    window.find("Text2")->setFocus();
    QCOMPARE(QApplication::focusWidget(), help);
    QVERIFY(help->isVisible());
    QCOMPARE(window.find<QLineEdit>("Text1")->text(), QString());
    QCOMPARE(window.find<QLineEdit>("Text2")->text(), QString());
    QVERIFY(window.dialogs.messages.isEmpty());
    QOB_COMPARE_IMAGE(window.rom.bytes(), before);

    // Closed, the panel gives the keys back to the control that had them.
    QTest::mouseDClick(help->viewport(), Qt::LeftButton);
    QVERIFY(!help->isVisible());
    if (focusBefore.isEmpty())
        QCOMPARE(QApplication::focusWidget(), nullptr); // nothing else is in view
    else
        QCOMPARE(QApplication::focusWidget(), window.find(focusBefore));
    // And Tab goes its usual way again.
    if (withRom) {
        window.find("Text1")->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), window.find("Command10"));
    }
}

void TestKeyboard::enterPressesButton_data() {
    QTest::addColumn<QString>("button");
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("message");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
    const QString left = "The left endzone name has been changed to BEARS.";
    const QString right = "The right endzone name has been changed to BEARS.";
    const QString darkBlue = "The Color for the left endzone has been changed to dark blue.";
    const QString green = "The Color for the right endzone has been changed to green.";
    QTest::newRow("left SAVE, Enter") << "Command10" << Qt::Key_Return << none << left;
    QTest::newRow("left SAVE, keypad Enter") << "Command10" << Qt::Key_Enter << keypad << left;
    QTest::newRow("right SAVE, Enter") << "Command26" << Qt::Key_Return << none << right;
    QTest::newRow("right SAVE, keypad Enter") << "Command26" << Qt::Key_Enter << keypad << right;
    QTest::newRow("dark blue, Enter") << "Command19" << Qt::Key_Return << none << darkBlue;
    QTest::newRow("dark blue, keypad Enter") << "Command19" << Qt::Key_Enter << keypad << darkBlue;
    QTest::newRow("green, Enter") << "Command8" << Qt::Key_Return << none << green;
    QTest::newRow("green, keypad Enter") << "Command8" << Qt::Key_Enter << keypad << green;
    QTest::newRow("green, Space as before") << "Command8" << Qt::Key_Space << none << green;
}

void TestKeyboard::enterPressesButton() {
    QFETCH(QString, button);
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, message);
    MainWindowFixture window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    window.find<QLineEdit>("Text1")->setText("bears");
    window.find<QLineEdit>("Text2")->setText("bears");
    // The same click made on a copy tells which bytes to expect.
    RomOnDisk reference(window.rom.bytes());
    FakeDialogs referenceDialogs;
    referenceDialogs.fileAnswers = {reference.path()};
    Form1 referenceForm(referenceDialogs);
    referenceForm.runStartUp();
    referenceForm.findChild<QLineEdit*>("Text1")->setText("bears");
    referenceForm.findChild<QLineEdit*>("Text2")->setText("bears");
    referenceForm.findChild<QPushButton*>(button)->click();

    QWidget* target = window.find(button);
    target->setFocus();
    QTest::keyPress(target, key, modifiers);
    QVERIFY(window.dialogs.messages.isEmpty()); // down, not yet pressed
    QTest::keyRelease(target, key, modifiers);

    QCOMPARE(window.dialogs.messages, QStringList{message});
    QVERIFY(window.rom.bytes() != synthetic::romImage());
    QOB_COMPARE_IMAGE(window.rom.bytes(), reference.bytes());
}

void TestKeyboard::focusMark_data() {
    QTest::addColumn<QString>("button");
    for (const char* name : kFaceButtons)
        QTest::newRow(name) << name;
}

void TestKeyboard::focusMark() {
    QFETCH(QString, button);
    MainWindowFixture window;
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    auto* target = window.find<FaceButton>(button);
    const QColor face = target->face();
    window.find("Text1")->setFocus();
    const QImage unfocused = target->grab().toImage();
    // The ring where the mark goes shows nothing but the face without the focus.
    const QRect ring = target->rect().adjusted(2, 2, -3, -3);
    if (button != "Command10" && button != "Command26") { // the SAVE picture reaches it
        for (int x = ring.left(); x <= ring.right(); ++x) {
            QCOMPARE(unfocused.pixelColor(x, ring.top()), face);
            QCOMPARE(unfocused.pixelColor(x, ring.bottom()), face);
        }
        for (int y = ring.top(); y <= ring.bottom(); ++y) {
            QCOMPARE(unfocused.pixelColor(ring.left(), y), face);
            QCOMPARE(unfocused.pixelColor(ring.right(), y), face);
        }
    }

    target->setFocus(Qt::TabFocusReason);
    QVERIFY(target->hasFocus());
    const QImage focused = target->grab().toImage();

    // The mark: pixels all round the ring that stand out clearly from the face.
    int marked = 0;
    QSet<int> sides;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            const QColor now = focused.pixelColor(x, y);
            if (now == unfocused.pixelColor(x, y))
                continue;
            ++marked;
            QVERIFY2(contrast(now, face) >= 3.0,
                     qPrintable(
                         QString("%1 on %2 at %3,%4").arg(now.name(), face.name()).arg(x).arg(y)));
            sides.insert(y == ring.top() ? 0 : y == ring.bottom() ? 1 : x == ring.left() ? 2 : 3);
        }
    }
    const int ringPixels = 2 * (ring.width() + ring.height()) - 4;
    QVERIFY2(marked * 5 >= ringPixels * 2,
             qPrintable(QString("%1 of %2").arg(marked).arg(ringPixels)));
    QCOMPARE(sides.size(), 4);

    // Without the focus the mark goes again.
    window.find("Text2")->setFocus();
    QCOMPARE(target->grab().toImage(), unfocused);
}

void TestKeyboard::nineWideCapitalsFit_data() {
    QTest::addColumn<QString>("field");
    QTest::newRow("left") << "Text1";
    QTest::newRow("right") << "Text2";
}

void TestKeyboard::nineWideCapitalsFit() {
    QFETCH(QString, field);
    MainWindowFixture window;
    auto* edit = window.find<QLineEdit>(field);
    QVERIFY(QTest::qWaitForWindowActive(&window.form));
    edit->setFocus();

    // The field keeps the size the layout gives it.
    QCOMPARE(edit->size(), QSize(81, 21));
    const QString capitals = qtext(drawableCapitals());
    QVERIFY(!capitals.contains('W'));
    QVERIFY(!capitals.contains('Z'));
    QCOMPARE(capitals.size(), 24);
    const QChar widest = widestDrawableCapital(edit->font());
    const QFontMetrics metrics(edit->font());
    for (const QChar letter : capitals)
        QVERIFY(metrics.horizontalAdvance(letter) <= metrics.horizontalAdvance(widest));
    const QString name(9, widest);
    QVERIFY2(metrics.horizontalAdvance(name) + 2 <= nameFieldTextWidth(*edit),
             qPrintable(QString("%1 in %2")
                            .arg(metrics.horizontalAdvance(name))
                            .arg(nameFieldTextWidth(*edit))));
    // Readable still: nine of them fit at the size of the labels' words, so the names are drawn
    // that large, in the labels' family.
    QCOMPARE(QFontInfo(edit->font()).pixelSize(), QFontInfo(appearance::labelFont()).pixelSize());
    QCOMPARE(edit->font().family(), appearance::narrowFamily());

    // What the user sees: the typed name does not scroll, so its first letter stays whole.
    for (const QString& typed : {name, QString("MMMMMMMMM")}) {
        edit->clear();
        const int start = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        QTest::keyClicks(edit, typed);
        QCOMPARE(edit->text(), typed);
        const int end = edit->inputMethodQuery(Qt::ImCursorRectangle).toRect().x();
        QCOMPARE(end - start, metrics.horizontalAdvance(typed));
        QVERIFY(end < edit->width());
    }
}

QTEST_MAIN(TestKeyboard)
#include "test_keyboard.moc"

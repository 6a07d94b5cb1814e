// The title window: how it looks, which keys and clicks hand over to the main window, and
// that the main window asks for the ROM while the title is still up.
#include "fake_dialogs.h"
#include "form1.h"
#include "frm_splash.h"
#include "fs_path.h"
#include "synthetic_rom.h"

#include <QLabel>
#include <QResource>
#include <QScreen>
#include <QtTest>

using synthetic::RomOnDisk;

Q_DECLARE_METATYPE(Qt::Key)
Q_DECLARE_METATYPE(Qt::KeyboardModifiers)

namespace {

// A shown title window whose open-file dialog answers with a ROM and notes whether the title
// was still on screen at that moment.
struct Title {
    RomOnDisk rom;
    FakeDialogs dialogs;
    frmSplash splash{dialogs};
    bool titleUpWhileAsking = false;

    Title() {
        dialogs.fileAnswers = {rom.path()};
        dialogs.whileAsking = [this] { titleUpWhileAsking = splash.isVisible(); };
        splash.show();
        QApplication::setActiveWindow(&splash);
    }
    bool handedOver() const {
        return !splash.isVisible() && splash.mainWindow() && splash.mainWindow()->isVisible();
    }
};

} // namespace

class TestSplash : public QObject {
    Q_OBJECT

private slots:
    void look();
    void keys_data();
    void keys();
    void border();
    void clickOnPicture();
    void handsOverOnce();
};

void TestSplash::look() {
    Title title;
    QCOMPARE(title.splash.objectName(), QString("frmSplash"));
    // The client area, with the two-pixel border around it.
    auto* client = title.splash.findChild<QWidget*>("clientArea");
    QVERIFY(client);
    QCOMPARE(client->geometry(), QRect(2, 2, 392, 244));
    QCOMPARE(title.splash.contentsRect(), client->geometry());
    QCOMPARE(title.splash.size(), QSize(396, 248));
    QVERIFY(title.splash.windowFlags() & Qt::FramelessWindowHint);
    // A splash screen window is kept out of the task bar.
    QCOMPARE(title.splash.windowType(), Qt::SplashScreen);
    QVERIFY(title.splash.windowTitle().isEmpty());
    const QPoint screenCentre = title.splash.screen()->availableGeometry().center();
    QVERIFY((title.splash.geometry().center() - screenCentre).manhattanLength() <= 2);

    auto* picture = title.splash.findChild<QLabel*>("Picture1");
    QVERIFY(picture);
    QCOMPARE(picture->parentWidget(), client);
    QCOMPARE(picture->geometry(), QRect(0, 0, 393, 245));
    QCOMPARE(picture->pixmap().size(), QSize(393, 245));
    // The picture drawn for the program, pixel for pixel, from pixels kept ready to show.
    QCOMPARE(picture->pixmap().toImage().convertToFormat(QImage::Format_RGB32),
             QImage(QOB_TITLE_PNG).convertToFormat(QImage::Format_RGB32));
    QCOMPARE(QResource(":/qob/title.argb32").compressionAlgorithm(), QResource::NoCompression);
    QCOMPARE(title.splash.childAt(2, 2), picture);
    QCOMPARE(title.splash.childAt(2 + 391, 2 + 243), picture);
    QVERIFY(title.splash.childAt(1, 1) != picture);
    QVERIFY(title.splash.childAt(2 + 392, 2 + 244) != picture);
    QVERIFY(!title.handedOver());
}

void TestSplash::keys_data() {
    QTest::addColumn<Qt::Key>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("handsOver");

    const Qt::KeyboardModifiers none = Qt::NoModifier;
    QTest::newRow("letter") << Qt::Key_Q << none << true;
    QTest::newRow("capital letter")
        << Qt::Key_Q << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    QTest::newRow("digit") << Qt::Key_7 << none << true;
    QTest::newRow("punctuation") << Qt::Key_Period << none << true;
    QTest::newRow("space") << Qt::Key_Space << none << true;
    QTest::newRow("Enter") << Qt::Key_Return << none << true;
    QTest::newRow("Escape") << Qt::Key_Escape << none << true;
    QTest::newRow("Backspace") << Qt::Key_Backspace << none << true;
    QTest::newRow("arrow") << Qt::Key_Left << none << false;
    QTest::newRow("function key") << Qt::Key_F1 << none << false;
    QTest::newRow("Shift alone") << Qt::Key_Shift << Qt::KeyboardModifiers(Qt::ShiftModifier)
                                 << false;
    QTest::newRow("Page Down") << Qt::Key_PageDown << none << false;
    // Keys that move or erase, and access keys, type no character.
    QTest::newRow("Delete") << Qt::Key_Delete << none << false;
    QTest::newRow("Tab") << Qt::Key_Tab << none << false;
    QTest::newRow("Shift+Tab") << Qt::Key_Backtab << Qt::KeyboardModifiers(Qt::ShiftModifier)
                               << false;
    QTest::newRow("Alt+letter") << Qt::Key_F << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    QTest::newRow("Alt+digit") << Qt::Key_4 << Qt::KeyboardModifiers(Qt::AltModifier) << false;
    // Ctrl with a letter types a control character.
    QTest::newRow("Ctrl+letter") << Qt::Key_Q << Qt::KeyboardModifiers(Qt::ControlModifier) << true;
    QTest::newRow("keypad Enter") << Qt::Key_Enter << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << true;
    QTest::newRow("keypad digit") << Qt::Key_5 << Qt::KeyboardModifiers(Qt::KeypadModifier) << true;
}

void TestSplash::keys() {
    QFETCH(Qt::Key, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, handsOver);
    Title title;

    QTest::keyClick(&title.splash, key, modifiers);

    QCOMPARE(title.handedOver(), handsOver);
    QCOMPARE(title.dialogs.fileDialogs, handsOver ? 1 : 0);
    if (handsOver) {
        QVERIFY(title.titleUpWhileAsking);
        QCOMPARE(title.splash.mainWindow()->editor().RomPath(), fsPath(title.rom.path()));
    } else {
        QVERIFY(title.splash.isVisible());
    }
}

void TestSplash::border() {
    Title title;
    const QImage shown = title.splash.grab().toImage();
    QCOMPARE(shown.size(), QSize(396, 248));
    // Two lines of shades around the client area, lit from the top left: light and white above
    // and left, dark grey and grey below and right.
    const QColor light(0xE3, 0xE3, 0xE3), white(0xFF, 0xFF, 0xFF), deep(0x69, 0x69, 0x69),
        shade(0xA0, 0xA0, 0xA0);
    for (int x = 0; x < 395; ++x) {
        QCOMPARE(shown.pixelColor(x, 0), light);
        QCOMPARE(shown.pixelColor(x, 247), deep);
    }
    for (int y = 0; y < 247; ++y) {
        QCOMPARE(shown.pixelColor(0, y), light);
        QCOMPARE(shown.pixelColor(395, y), deep);
    }
    for (int x = 1; x < 394; ++x) {
        QCOMPARE(shown.pixelColor(x, 1), white);
        QCOMPARE(shown.pixelColor(x, 246), shade);
    }
    for (int y = 1; y < 246; ++y) {
        QCOMPARE(shown.pixelColor(1, y), white);
        QCOMPARE(shown.pixelColor(394, y), shade);
    }
    // Inside the border, the whole picture as it is, its edges included (the picture's one
    // extra row and column lie beyond the client area).
    auto* picture = title.splash.findChild<QLabel*>("Picture1");
    const QImage original = picture->pixmap().toImage().convertToFormat(shown.format());
    QCOMPARE(shown.copy(2, 2, 392, 244), original.copy(0, 0, 392, 244));

    // A click on the border does nothing; one on the picture's first pixel hands over. The
    // clicks go to the window, which passes each to what lies at its point.
    for (const QPoint at : {QPoint(0, 1), QPoint(1, 0), QPoint(1, 120), QPoint(200, 1),
                            QPoint(394, 120), QPoint(395, 247), QPoint(200, 246)}) {
        QTest::mouseClick(title.splash.windowHandle(), Qt::LeftButton, {}, at);
        QVERIFY2(title.splash.isVisible() && !title.splash.mainWindow(),
                 qPrintable(QString("%1,%2").arg(at.x()).arg(at.y())));
    }
    QTest::mouseClick(title.splash.windowHandle(), Qt::LeftButton, {}, QPoint(2, 2));
    QVERIFY(title.handedOver());
}

void TestSplash::clickOnPicture() {
    Title title;
    QTest::mouseClick(title.splash.findChild<QLabel*>("Picture1"), Qt::LeftButton, {},
                      QPoint(100, 100));
    QVERIFY(title.handedOver());
    QVERIFY(title.titleUpWhileAsking);
}

void TestSplash::handsOverOnce() {
    Title title;
    QTest::keyClick(&title.splash, Qt::Key_Space);
    QTest::keyClick(&title.splash, Qt::Key_Space);
    QTest::mouseClick(title.splash.findChild<QLabel*>("Picture1"), Qt::LeftButton);
    QCOMPARE(title.dialogs.fileDialogs, 1);
    QVERIFY(title.handedOver());
}

QTEST_MAIN(TestSplash)
#include "test_splash.moc"

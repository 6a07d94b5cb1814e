// The title window: how it looks, which keys and clicks hand over to the main window, and
// that the main window asks for the ROM while the title is still up.
#include "fake_dialogs.h"
#include "form1.h"
#include "frm_splash.h"
#include "synthetic_rom.h"

#include <QLabel>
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
    void clickOnPicture();
    void handsOverOnce();
};

void TestSplash::look() {
    Title title;
    QCOMPARE(title.splash.objectName(), QString("frmSplash"));
    QCOMPARE(title.splash.size(), QSize(392, 244));
    QVERIFY(title.splash.windowFlags() & Qt::FramelessWindowHint);
    // A splash screen window is kept out of the task bar.
    QCOMPARE(title.splash.windowType(), Qt::SplashScreen);
    QVERIFY(title.splash.windowTitle().isEmpty());
    const QPoint screenCentre = title.splash.screen()->availableGeometry().center();
    QVERIFY((title.splash.geometry().center() - screenCentre).manhattanLength() <= 2);

    auto* picture = title.splash.findChild<QLabel*>("Picture1");
    QVERIFY(picture);
    QCOMPARE(picture->geometry(), QRect(0, 0, 393, 245));
    QCOMPARE(picture->pixmap().size(), QSize(393, 245));
    QCOMPARE(title.splash.childAt(391, 243), picture);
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
        QCOMPARE(title.splash.mainWindow()->editor().RomPath(), title.rom.path());
    } else {
        QVERIFY(title.splash.isVisible());
    }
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

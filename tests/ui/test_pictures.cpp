// QOB's pictures as the windows show them: sharp at the screen's pixel ratio (run once at
// scale 1 and once with QT_SCALE_FACTOR=2), and the window icon drawn from its SVG.
#include "fake_dialogs.h"
#include "form1.h"
#include "frm_splash.h"

#include <QLabel>
#include <QPushButton>
#include <QtTest>

class TestPictures : public QObject {
    Q_OBJECT

private slots:
    void titleAtScreenRatio();
    void saveAtScreenRatio();
    void windowIconIsDrawn();
};

void TestPictures::titleAtScreenRatio() {
    FakeDialogs dialogs;
    frmSplash splash(dialogs);
    splash.show();
    const qreal ratio = splash.devicePixelRatio();
    const QPixmap title = splash.findChild<QLabel*>("Picture1")->pixmap();
    // A picture of the screen's own pixels: not a 1x picture stretched, which looks blurred.
    QCOMPARE(title.devicePixelRatio(), ratio);
    QCOMPARE(title.size(), QSize(393, 245) * ratio);
    QCOMPARE(title.deviceIndependentSize(), QSizeF(393, 245));
}

void TestPictures::saveAtScreenRatio() {
    FakeDialogs dialogs;
    Form1 form(dialogs);
    form.show();
    const qreal ratio = form.devicePixelRatio();
    for (const char* name : {"Command10", "Command26"}) {
        auto* save = form.findChild<QPushButton*>(name);
        const QPixmap picture = save->icon().pixmap(save->iconSize(), ratio);
        QCOMPARE(picture.size(), QSize(75, 21) * ratio);
        // A drawn picture at that size, not the 1x one scaled up: its pixels are not pairs.
        const QImage image = picture.toImage();
        bool sharper = ratio == 1;
        for (int x = 0; x + 1 < image.width() && !sharper; x += 2)
            for (int y = 0; y < image.height() && !sharper; ++y)
                sharper = image.pixel(x, y) != image.pixel(x + 1, y);
        QVERIFY(sharper);
    }
}

void TestPictures::windowIconIsDrawn() {
    // The icon, drawn from the SVG at build time: the end zone's blue, and the rounded corner
    // left clear (a shape the drawing missed would square it).
    FakeDialogs dialogs;
    Form1 form(dialogs);
    const QImage drawn = form.windowIcon().pixmap(QSize(64, 64), 1).toImage();
    QCOMPARE(drawn.size(), QSize(64, 64));
    QCOMPARE(drawn.pixelColor(32, 8), QColor(0x15, 0x3D, 0x8A)); // the end zone
    QCOMPARE(drawn.pixelColor(0, 0).alpha(), 0);                 // outside the rounded corner
}

QTEST_MAIN(TestPictures)
#include "test_pictures.moc"

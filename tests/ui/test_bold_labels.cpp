// The five labels are drawn bold, as the font system reports and as their pictures show: each
// label's own rendering holds clearly more ink than the same words drawn regular in the same
// label. Built for Windows too, where the narrow family may be the program's own copy.
#include "main_window_fixture.h"

#include <QFontInfo>
#include <QImage>
#include <QLabel>
#include <QtTest>

#include <algorithm>

namespace {

// The ink of a label's words drawn on white, without the window's colour behind them: the
// darkness of every pixel, summed.
qint64 ink(QLabel& label) {
    QImage picture(label.size(), QImage::Format_RGB32);
    picture.fill(Qt::white);
    label.render(&picture, QPoint(), QRegion(), QWidget::RenderFlags());
    qint64 total = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            total += 255 - qGray(line[x]);
    }
    return total;
}

} // namespace

class TestBoldLabels : public QObject {
    Q_OBJECT

private slots:
    void drawnBold_data();
    void drawnBold();
};

void TestBoldLabels::drawnBold_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index"); // within the Label4 array; -1 for a single label

    QTest::newRow("Label1") << "Label1" << -1;
    QTest::newRow("Label2") << "Label2" << -1;
    QTest::newRow("Label4 0") << "Label4" << 0;
    QTest::newRow("Label4 1") << "Label4" << 1;
    QTest::newRow("Label4 2") << "Label4" << 2;
}

void TestBoldLabels::drawnBold() {
    QFETCH(QString, name);
    QFETCH(int, index);
    MainWindowFixture window;
    const QList<QLabel*> named = window.form.findChildren<QLabel*>(name);
    const auto found = std::find_if(named.begin(), named.end(), [index](const QLabel* label) {
        return index < 0 || label->property("index").toInt() == index;
    });
    QVERIFY(found != named.end());
    QLabel* label = *found;
    QVERIFY(label->isVisible());

    const QFontInfo drawn(label->font());
    QVERIFY2(drawn.bold(), qPrintable(drawn.family() + " " + drawn.styleName()));
    QCOMPARE(drawn.weight(), int(QFont::Bold));
    QCOMPARE(drawn.italic(), false);

    const qint64 bold = ink(*label);
    QFont regularFont = label->font();
    regularFont.setBold(false);
    const QFont boldFont = label->font();
    label->setFont(regularFont);
    const qint64 regular = ink(*label);
    label->setFont(boldFont);
    QVERIFY(regular > 0);
    // Bold strokes are about half as wide again as regular ones at this size.
    QVERIFY2(bold * 4 >= regular * 5,
             qPrintable(QStringLiteral("ink bold %1, regular %2").arg(bold).arg(regular)));
}

QTEST_MAIN(TestBoldLabels)
#include "test_bold_labels.moc"

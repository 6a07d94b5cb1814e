// What the main window looks like: caption, size, where each control sits, its words, fonts
// and colours, as the user sees them.
#include "main_window_fixture.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

namespace {

// Converts a rectangle given in twips to pixels at 15 twips per pixel, the ratio at 96 dots per
// inch. The division truncates, though every value used here divides exactly; for example
// twips(120, 180, 1275, 255) gives QRect(8, 12, 85, 17).
QRect twips(int left, int top, int width, int height) {
    return QRect(left / 15, top / 15, width / 15, height / 15);
}

// The colour the user sees in the middle of a widget.
QColor middleColour(QWidget* widget) {
    // grab() renders the widget offscreen, so the colour comes from the widget's own painting and
    // not from whatever lies around it on screen.
    const QImage image = widget->grab().toImage();
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

// Several labels share the object name Label4, and findChildren gives them in no order the tests
// can rely on. They are sorted by their integer "index" property instead; a label without that
// property converts to 0 and sorts as index 0.
QList<QLabel*> label4(const MainWindowFixture& window) {
    QList<QLabel*> items = window.form.findChildren<QLabel*>("Label4");
    std::sort(items.begin(), items.end(), [](QLabel* a, QLabel* b) {
        return a->property("index").toInt() < b->property("index").toInt();
    });
    return items;
}

} // namespace

// Each slot builds its own MainWindowFixture, so no state carries over from one data row or slot
// to the next.
class TestMainWindowLook : public QObject {
    Q_OBJECT

private slots:
    void windowFrame();
    void controlGeometry_data();
    void controlGeometry();
    void labels_data();
    void labels();
    void colourButtonFaces_data();
    void colourButtonFaces();
    void fieldsAndSaveButtons();
};

void TestMainWindowLook::windowFrame() {
    MainWindowFixture window;
    QCOMPARE(window.form.windowTitle(), QString("QOB "));
    QVERIFY(!(window.form.windowFlags() & Qt::WindowMaximizeButtonHint));
    QVERIFY(window.form.windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(window.form.windowFlags() & Qt::WindowCloseButtonHint);
    QVERIFY(!window.form.windowIcon().isNull());
    QCOMPARE(window.form.centralWidget()->size(), QSize(207, 257));
    // Equal minimum and maximum sizes mean the user cannot resize the window. This goes with the
    // missing maximize button checked above.
    QCOMPARE(window.form.minimumSize(), window.form.maximumSize());
    // The top left corner shows the window's own background.
    QCOMPARE(window.form.centralWidget()->grab().toImage().pixelColor(3, 3),
             QColor(0xBF, 0xCD, 0xDB));
    // The outer frame, title bar included, must be centred in the screen's available area. Up to
    // two pixels, summed over x and y, are allowed for odd sizes that cannot split evenly.
    const QPoint screenCentre = window.form.screen()->availableGeometry().center();
    QVERIFY((window.form.frameGeometry().center() - screenCentre).manhattanLength() <= 2);
}

void TestMainWindowLook::controlGeometry_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index"); // which Label4 item; -1 for the others
    QTest::addColumn<QRect>("geometry");

    // Each row's tag is the control's object name, so a failure names the control; for example
    // Text1 below must be QRect(8, 28, 81, 21).
    QTest::newRow("Label1") << "Label1" << -1 << twips(120, 180, 1275, 255);
    QTest::newRow("Label2") << "Label2" << -1 << twips(1740, 180, 1275, 255);
    QTest::newRow("Text1") << "Text1" << -1 << twips(120, 420, 1215, 315);
    QTest::newRow("Text2") << "Text2" << -1 << twips(1740, 420, 1215, 315);
    QTest::newRow("Command10") << "Command10" << -1 << twips(120, 780, 1230, 390);
    QTest::newRow("Command26") << "Command26" << -1 << twips(1740, 780, 1230, 390);
    QTest::newRow("Label4 0") << "Label4" << 0 << twips(120, 1380, 1275, 435);
    QTest::newRow("Label4 1") << "Label4" << 1 << twips(1740, 1380, 1275, 435);
    QTest::newRow("Label4 2") << "Label4" << 2 << twips(120, 3360, 2895, 495);
    // Label5 is a tall bar, 9 by 213 pixels at x 100. It sits between the left column, which
    // starts at x 8, and the right column, which starts at x 116.
    QTest::newRow("Label5") << "Label5" << -1 << twips(1500, 120, 135, 3195);

    // The colour buttons form two 4 by 3 grids, one per end zone, and left[r][c] and right[r][c]
    // sit in the same cell of their own grid. colourButtonFaces_data lists the buttons in this
    // same row-major order.
    const char* left[4][3] = {{"Command11", "Command20", "Command18"},
                              {"Command16", "Command12", "Command13"},
                              {"Command17", "Command19", "Command21"},
                              {"Command22", "Command14", "Command15"}};
    const char* right[4][3] = {{"Command25", "Command3", "Command5"},
                               {"Command7", "Command24", "Command23"},
                               {"Command6", "Command4", "Command2"},
                               {"Command1", "Command9", "Command8"}};
    // Columns step 420 twips (28 pixels) and rows step 360 twips (24 pixels). For example
    // Command12, at row 1 and column 1 of the left grid, lands at twips(540, 2220, 435, 375) =
    // QRect(36, 148, 29, 25).
    const int columns[2][3] = {{120, 540, 960}, {1740, 2160, 2580}};
    const int rows[4] = {1860, 2220, 2580, 2940};
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            QTest::newRow(left[r][c])
                << left[r][c] << -1 << twips(columns[0][c], rows[r], 435, 375);
            QTest::newRow(right[r][c])
                << right[r][c] << -1 << twips(columns[1][c], rows[r], 435, 375);
        }
    }
}

void TestMainWindowLook::controlGeometry() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QRect, geometry);
    MainWindowFixture window;
    // Label4 items are picked by index through label4(). value() yields nullptr for an index past
    // the end, which the QVERIFY below reports instead of crashing.
    QWidget* control =
        index < 0 ? window.form.findChild<QWidget*>(name) : label4(window).value(index);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Geometry is relative to the parent, so the parent is checked too; a control nested in
    // another container could match the rectangle while sitting elsewhere in the window.
    QCOMPARE(control->parentWidget(), window.form.centralWidget());
}

void TestMainWindowLook::labels_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");

    QTest::newRow("Label1") << "Label1" << -1 << "LEFT ENDZONE";
    QTest::newRow("Label2") << "Label2" << -1 << "RIGHT ENDZONE";
    QTest::newRow("Label4 0") << "Label4" << 0 << "LEFT ENDZONE COLOR";
    QTest::newRow("Label4 1") << "Label4" << 1 << "RIGHT ENDZONE COLOR";
    QTest::newRow("Label4 2") << "Label4" << 2
                              << "*CHANGING THE ENDZONE COLOR ALSO CHANGES MIDFIELD LOGO COLORS.";
}

void TestMainWindowLook::labels() {
    QFETCH(QString, name);
    QFETCH(int, index);
    QFETCH(QString, text);
    MainWindowFixture window;
    auto* label = index < 0 ? window.form.findChild<QLabel*>(name) : label4(window).value(index);
    QVERIFY(label);

    QCOMPARE(label->text(), text);
    QCOMPARE(label->alignment(), Qt::AlignCenter);
    QVERIFY(!label->autoFillBackground());
    // Arial Narrow is seldom installed here: its metric twin is asked for at once.
    QCOMPARE(label->font().family(), QString("Liberation Sans Narrow"));
    // The size is compared as a float, so a font set in whole points fails.
    QCOMPARE(label->font().pointSizeF(), 8.25);
    QVERIFY(label->font().bold());
    // Where Arial Narrow is missing, its metric twin draws the words.
    const QString drawnWith = QFontInfo(label->font()).family();
    QVERIFY2(drawnWith == "Arial Narrow" || drawnWith == "Liberation Sans Narrow",
             qPrintable(drawnWith));
    // The whole text is in view: wrapped onto lines that fit the label.
    QVERIFY(label->heightForWidth(label->width()) <= label->height() + 2);
}

void TestMainWindowLook::colourButtonFaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("face");

    // Each tuple pairs the left and right buttons of the same grid cell with the face colour both
    // must show.
    const QList<std::tuple<const char*, const char*, QColor>> grid = {
        {"Command11", "Command25", QColor(0xB4, 0xB4, 0xB4)},
        {"Command20", "Command3", QColor(0x00, 0xFF, 0xFF)},
        {"Command18", "Command5", QColor(0xFF, 0x80, 0x00)},
        {"Command16", "Command7", QColor(0x00, 0x80, 0x80)},
        {"Command12", "Command24", QColor(0x00, 0x00, 0xFF)},
        {"Command13", "Command23", QColor(0xFF, 0x00, 0x00)},
        {"Command17", "Command6", QColor(0xFF, 0xFF, 0x00)},
        {"Command19", "Command4", QColor(0x00, 0x00, 0x80)},
        {"Command21", "Command2", QColor(0x80, 0x00, 0x00)},
        {"Command22", "Command1", QColor(0x80, 0x80, 0x00)},
        {"Command14", "Command9", QColor(0x80, 0x00, 0x80)},
        {"Command15", "Command8", QColor(0x00, 0x80, 0x00)},
    };
    for (const auto& [left, right, face] : grid) {
        QTest::newRow(left) << left << face;
        QTest::newRow(right) << right << face;
    }
}

void TestMainWindowLook::colourButtonFaces() {
    QFETCH(QString, name);
    QFETCH(QColor, face);
    MainWindowFixture window;
    auto* button = window.form.findChild<QPushButton*>(name);
    QVERIFY(button);
    // The button carries no caption, so its centre pixel shows only the face colour.
    QVERIFY(button->text().isEmpty());
    QCOMPARE(middleColour(button), face);
}

void TestMainWindowLook::fieldsAndSaveButtons() {
    MainWindowFixture window;
    for (const char* name : {"Text1", "Text2"}) {
        auto* field = window.form.findChild<QLineEdit*>(name);
        // Input stops at nine characters.
        QCOMPARE(field->maxLength(), 9);
        QVERIFY(field->text().isEmpty());
        // Near the right end, clear of the grey placeholder that shows the end zone's name.
        const QImage image = field->grab().toImage();
        QCOMPARE(image.pixelColor(image.width() - 4, image.height() / 2), QColor(0xFF, 0xFF, 0xE1));
    }
    for (const char* name : {"Command10", "Command26"}) {
        auto* save = window.form.findChild<QPushButton*>(name);
        // QIcon::pixmap never returns a pixmap larger than the picture it holds. Getting exactly
        // 75 by 21 back therefore shows that the icon has a picture at least that big.
        QCOMPARE(save->iconSize(), QSize(75, 21));
        QCOMPARE(save->icon().pixmap(QSize(75, 21)).size(), QSize(75, 21));
        QVERIFY(save->text().isEmpty());
        const QImage face = save->grab().toImage();
        // Pixel (2, 2) lies inside the button's face, just clear of its edge.
        QCOMPARE(face.pixelColor(2, 2), QColor(0xF4, 0xF7, 0xFC));
    }
    // Label5 has no text, so its box frame and its grey are all it shows.
    auto* bar = window.form.findChild<QLabel*>("Label5");
    QVERIFY(bar->text().isEmpty());
    QCOMPARE(bar->frameShape(), QFrame::Box);
    QCOMPARE(middleColour(bar), QColor(0xAB, 0xAB, 0xAB));
}

QTEST_MAIN(TestMainWindowLook)
#include "test_main_window_look.moc"

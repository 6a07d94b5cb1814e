// The colour grids as a screen of any scale from 1 to 3 shows them, fractional ones included
// (Windows at 120, 144 or 192 dpi, QT_SCALE_FACTOR elsewhere): the main window drawn at that
// many pixels to the point, where each grid ends at its border line, with no face past it, and
// every button's face is framed by a border line.
#include "face_button.h"
#include "main_window_fixture.h"

#include <QPixmap>
#include <QtTest>

#include <cmath>

namespace {

const QColor kWindow(0xBF, 0xCD, 0xDB); // the window's own colour, round the grids
const QColor kBorder(0x5A, 0x5A, 0x5A);

// The buttons of each grid, as the window names them.
const QStringList kLeftGrid = {"Command11", "Command12", "Command13", "Command14",
                               "Command15", "Command16", "Command17", "Command18",
                               "Command19", "Command20", "Command21", "Command22"};
const QStringList kRightGrid = {"Command1", "Command2",  "Command3",  "Command4",
                                "Command5", "Command6",  "Command7",  "Command8",
                                "Command9", "Command23", "Command24", "Command25"};

// The main window as a screen of that scale shows it, in the screen's own pixels.
QImage windowAt(QWidget& window, qreal scale) {
    QPixmap pixmap(
        QSize(int(std::ceil(window.width() * scale)), int(std::ceil(window.height() * scale))));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::white);
    window.render(&pixmap);
    return pixmap.toImage();
}

QList<FaceButton*> buttons(const MainWindowFixture& window, const QStringList& names) {
    QList<FaceButton*> found;
    for (const QString& name : names)
        found.append(window.find<FaceButton>(name));
    return found;
}

// Where a button lies in the main window, in the screen's pixels at that scale.
QRectF onScreen(const MainWindowFixture& window, const QWidget* button, qreal scale) {
    const QRectF rect(button->mapTo(&window.form, QPoint(0, 0)), button->size());
    return {rect.topLeft() * scale, rect.size() * scale};
}

// One edge of a rectangle on the screen: the pixels just past it, one on each line of pixels
// that crosses it whole, and the step from each of them back into the rectangle.
struct Edge {
    const char* name;
    QList<QPoint> past;
    QPoint inward;
};

QList<Edge> edges(const QRectF& rect) {
    const auto down = [](qreal v) { return int(std::floor(v)); };
    const auto up = [](qreal v) { return int(std::ceil(v)); };
    Edge left{"left", {}, {1, 0}};
    Edge right{"right", {}, {-1, 0}};
    Edge top{"top", {}, {0, 1}};
    Edge bottom{"bottom", {}, {0, -1}};
    for (int y = up(rect.top()); y < down(rect.bottom()); ++y) {
        left.past.append({down(rect.left()) - 1, y});
        right.past.append({up(rect.right()), y});
    }
    for (int x = up(rect.left()); x < down(rect.right()); ++x) {
        top.past.append({x, down(rect.top()) - 1});
        bottom.past.append({x, up(rect.bottom())});
    }
    return {right, bottom, left, top};
}

// The rows of a test: the scales a screen may have, from 1 to 3.
void addScales() {
    QTest::addColumn<qreal>("scale");
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0, 2.25, 2.5, 2.75, 3.0})
        QTest::addRow("scale %s", qPrintable(QString::number(scale))) << scale;
}

QString describe(const QImage& image, const QPoint& pixel) {
    return QStringLiteral("(%1, %2) shows #%3")
        .arg(pixel.x())
        .arg(pixel.y())
        .arg(image.pixel(pixel) & 0xFFFFFF, 6, 16, QLatin1Char('0'));
}

} // namespace

class TestColourGridScale : public QObject {
    Q_OBJECT

private slots:
    void gridsEndAtTheirBorder_data();
    void gridsEndAtTheirBorder();
    void bordersFrameEveryFace_data();
    void bordersFrameEveryFace();
};

void TestColourGridScale::gridsEndAtTheirBorder_data() {
    addScales();
}

void TestColourGridScale::gridsEndAtTheirBorder() {
    QFETCH(qreal, scale);
    MainWindowFixture window;
    const QImage image = windowAt(window.form, scale);
    for (const auto& [side, names] :
         {std::pair{"left", kLeftGrid}, std::pair{"right", kRightGrid}}) {
        QRectF grid;
        for (const FaceButton* button : buttons(window, names))
            grid |= onScreen(window, button, scale);
        QStringList faults;
        for (const Edge& edge : edges(grid)) {
            for (const QPoint& past : edge.past) {
                // Two pixels past the edge the window shows its own colour.
                for (const QPoint& pixel : {past, past - edge.inward})
                    if (image.pixelColor(pixel) != kWindow)
                        faults.append(QStringLiteral("past the %1 edge, %2")
                                          .arg(edge.name, describe(image, pixel)));
                // Going in, the grid begins with its border line: in the pixel astride the
                // edge, or in the first one wholly inside.
                QPoint first = past + edge.inward;
                if (image.pixelColor(first) == kWindow)
                    first += edge.inward;
                if (image.pixelColor(first) != kBorder)
                    faults.append(QStringLiteral("at the %1 edge, %2 and not the border")
                                      .arg(edge.name, describe(image, first)));
            }
        }
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("the %1 grid: %2 (%3 pixels)")
                                                  .arg(QLatin1String(side), faults.value(0))
                                                  .arg(faults.size())));
    }
}

void TestColourGridScale::bordersFrameEveryFace_data() {
    addScales();
}

void TestColourGridScale::bordersFrameEveryFace() {
    QFETCH(qreal, scale);
    MainWindowFixture window;
    const QImage image = windowAt(window.form, scale);
    for (const FaceButton* button : buttons(window, kLeftGrid + kRightGrid)) {
        const QColor face = button->face();
        const QRectF rect = onScreen(window, button, scale);
        // From the face halfway between the button's middle (and the mark it may hold there)
        // and each of its edges, out to the edge: the face ends at a border line.
        const QPointF middle = rect.center();
        const qreal across = rect.width() / 4;
        const qreal down = rect.height() / 4;
        QStringList faults;
        for (const auto& [from, step] :
             {std::pair{QPointF(middle.x() - across, middle.y()), QPoint(-1, 0)},
              std::pair{QPointF(middle.x() + across, middle.y()), QPoint(1, 0)},
              std::pair{QPointF(middle.x(), middle.y() - down), QPoint(0, -1)},
              std::pair{QPointF(middle.x(), middle.y() + down), QPoint(0, 1)}}) {
            QPoint pixel = from.toPoint();
            if (image.pixelColor(pixel) != face) {
                faults.append(QStringLiteral("its face at %1").arg(describe(image, pixel)));
                continue;
            }
            while (image.pixelColor(pixel) == face && image.rect().contains(pixel + step))
                pixel += step;
            if (image.pixelColor(pixel) != kBorder)
                faults.append(QStringLiteral("its face ends at %1, not at the border")
                                  .arg(describe(image, pixel)));
        }
        QVERIFY2(faults.isEmpty(),
                 qPrintable(QStringLiteral("%1: %2").arg(button->objectName(), faults.value(0))));
    }
}

QTEST_MAIN(TestColourGridScale)
#include "test_colour_grid_scale.moc"

// Draws QOB's own pictures: the SAVE picture and the title picture, each at its size and at
// twice its size (the @2x file, which Qt picks on a screen with two pixels to the point).
// Run it from this folder to make them again: the PNG files it writes are checked in. The icon
// is icon.svg, drawn by hand.
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kTurf(0x2E, 0x7D, 0x32);
const QColor kTurfDark(0x1B, 0x5E, 0x20);
const QColor kEndzoneBlue(0x15, 0x3D, 0x8A);
const QColor kLeather(0x8D, 0x4A, 0x1F);

void drawFootball(QPainter& p, const QPointF& centre, qreal length, qreal angle) {
    p.save();
    p.translate(centre);
    p.rotate(angle);
    const qreal h = length * 0.56;
    QPainterPath ball;
    ball.moveTo(-length / 2, 0);
    ball.quadTo(0, -h, length / 2, 0);
    ball.quadTo(0, h, -length / 2, 0);
    p.setPen(QPen(QColor(0x3E, 0x1E, 0x0A), length / 24));
    p.setBrush(kLeather);
    p.drawPath(ball);
    p.setPen(QPen(Qt::white, length / 20, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(-length * 0.18, 0), QPointF(length * 0.18, 0));
    for (int i = -2; i <= 2; ++i)
        p.drawLine(QPointF(i * length * 0.07, -length * 0.06),
                   QPointF(i * length * 0.07, length * 0.06));
    p.restore();
}

// 75 x 21 at scale 1: a floppy disk and the word SAVE in italic capitals, on a transparent
// ground so that the button face shows through.
QImage savePicture(int scale) {
    QImage image(75 * scale, 21 * scale, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    // Drawn in the 1x picture's units, so that the larger one is the same drawing, sharper.
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    // The disk: a dark body with a cut corner, a metal shutter and a white label.
    QPainterPath body;
    body.moveTo(3, 2);
    body.lineTo(16, 2);
    body.lineTo(19, 5);
    body.lineTo(19, 19);
    body.lineTo(3, 19);
    body.closeSubpath();
    p.setPen(QPen(QColor(0x10, 0x18, 0x30), 1));
    p.setBrush(QColor(0x24, 0x3B, 0x73));
    p.drawPath(body);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    p.drawRect(QRectF(6.5, 2.5, 8, 5));
    p.setBrush(QColor(0x24, 0x3B, 0x73));
    p.drawRect(QRectF(11.5, 3.5, 2, 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(5.5, 11, 11, 7.5));
    p.setPen(QPen(QColor(0x90, 0x98, 0xA8), 0.8));
    p.drawLine(QPointF(7, 13.5), QPointF(15, 13.5));
    p.drawLine(QPointF(7, 16), QPointF(15, 16));

    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(15);
    font.setBold(true);
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QColor(0x10, 0x18, 0x30));
    p.drawText(QRect(23, 0, 52, 21), Qt::AlignCenter, QStringLiteral("SAVE"));
    return image;
}

// 393 x 245 at scale 1: the title window's picture.
QImage titlePicture(int scale) {
    QImage image(393 * scale, 245 * scale, QImage::Format_RGB888);
    QPainter p(&image);
    p.scale(scale, scale);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Turf in mown stripes, with the end zone across the top.
    for (int x = 0; x < 393; x += 33)
        p.fillRect(QRect(x, 0, 33, 245), (x / 33) % 2 ? kTurf : kTurfDark);
    p.fillRect(QRect(0, 0, 393, 112), kEndzoneBlue);
    p.setPen(QPen(Qt::white, 3));
    p.drawLine(0, 112, 393, 112);
    p.setPen(QPen(QColor(255, 255, 255, 150), 2));
    for (int x = 16; x < 393; x += 33)
        p.drawLine(x, 190, x, 200);

    QFont title(QStringLiteral("Liberation Sans"));
    title.setPixelSize(74);
    title.setBold(true);
    title.setItalic(true);
    p.setFont(title);
    p.setPen(QColor(0, 0, 0, 110));
    p.drawText(QRect(4, 10, 393, 90), Qt::AlignCenter, QStringLiteral("QOB"));
    p.setPen(Qt::white);
    p.drawText(QRect(0, 6, 393, 90), Qt::AlignCenter, QStringLiteral("QOB"));

    QFont subtitle(QStringLiteral("Liberation Sans Narrow"));
    subtitle.setPixelSize(17);
    subtitle.setBold(true);
    subtitle.setLetterSpacing(QFont::AbsoluteSpacing, 2);
    p.setFont(subtitle);
    p.setPen(QColor(0xFF, 0xD5, 0x4F));
    p.drawText(QRect(0, 84, 393, 24), Qt::AlignCenter, QStringLiteral("ENDZONE EDITOR"));

    drawFootball(p, QPointF(196, 152), 70, -20);

    QFont small(QStringLiteral("Liberation Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 205, 393, 18), Qt::AlignCenter,
               QStringLiteral("Press a key or click to start"));
    QFont credit(QStringLiteral("Liberation Sans"));
    credit.setPixelSize(10);
    p.setFont(credit);
    p.setPen(QColor(255, 255, 255, 190));
    p.drawText(QRect(0, 224, 385, 16), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("Quorvel by Vantor"));
    return image;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    bool ok = true;
    for (const int scale : {1, 2}) {
        const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
        ok = savePicture(scale).save(QStringLiteral("save%1.png").arg(suffix)) && ok;
        ok = titlePicture(scale).save(QStringLiteral("title%1.png").arg(suffix)) && ok;
    }
    return ok ? 0 : 1;
}

#include "appearance.h"

#include <QImage>
#include <QResource>

namespace appearance {

QPixmap storedPixels(const QString& name, QSize size, QImage::Format format) {
    const QResource pixels(QStringLiteral(":/qob/%1.argb32").arg(name));
    // Stored uncompressed, so the image reads the program's own memory; a wrong length would
    // mean a broken build.
    Q_ASSERT(pixels.compressionAlgorithm() == QResource::NoCompression);
    if (pixels.size() != qint64(size.width()) * size.height() * 4)
        return QPixmap();
    return QPixmap::fromImage(
        QImage(pixels.data(), size.width(), size.height(), qsizetype{size.width()} * 4, format));
}

QPixmap titlePicture(qreal devicePixelRatio) {
    const int scale = devicePixelRatio > 1 ? 2 : 1;
    // Opaque: its pixels are plain RGB, which draws faster than pixels with alpha.
    QPixmap picture =
        storedPixels(scale == 2 ? QStringLiteral("title@2x") : QStringLiteral("title"),
                     QSize(393, 245) * scale, QImage::Format_RGB32);
    picture.setDevicePixelRatio(scale);
    return picture;
}

QIcon savePicture() {
    const QSize size(75, 21);
    QIcon picture;
    picture.addPixmap(
        storedPixels(QStringLiteral("save"), size, QImage::Format_ARGB32_Premultiplied));
    picture.addPixmap(
        storedPixels(QStringLiteral("save@2x"), size * 2, QImage::Format_ARGB32_Premultiplied));
    return picture;
}

QFont labelFont() {
    QFont font(narrowFamily());
    font.setPointSizeF(kLabelPointSize);
    font.setBold(true);
    return font;
}

} // namespace appearance

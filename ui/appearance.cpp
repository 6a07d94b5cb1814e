#include "appearance.h"

#include <QImage>
#include <QResource>

// Q_INIT_RESOURCE declares a function of the global namespace, so it is called from here.
static void initPictureResources() {
    Q_INIT_RESOURCE(resources);
}

namespace appearance {

void loadPictures() {
    static const bool loaded = (initPictureResources(), true);
    Q_UNUSED(loaded);
}

QPixmap titlePicture(qreal devicePixelRatio) {
    loadPictures();
    const int scale = devicePixelRatio > 1 ? 2 : 1;
    const QSize size = QSize(393, 245) * scale;
    const QResource pixels(scale == 2 ? QStringLiteral(":/qob/title@2x.rgb32")
                                      : QStringLiteral(":/qob/title.rgb32"));
    // Stored uncompressed, so the image reads the program's own memory; a wrong length would
    // mean a broken build.
    Q_ASSERT(pixels.compressionAlgorithm() == QResource::NoCompression);
    if (pixels.size() != qint64(size.width()) * size.height() * 4)
        return QPixmap();
    const QImage image(pixels.data(), size.width(), size.height(), qsizetype{size.width()} * 4,
                       QImage::Format_RGB32);
    QPixmap picture = QPixmap::fromImage(image);
    picture.setDevicePixelRatio(scale);
    return picture;
}

QFont labelFont() {
    QFont font(narrowFamily());
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace appearance

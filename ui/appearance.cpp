#include "appearance.h"

#include <QImage>
#include <QResource>

#ifdef Q_OS_WIN
#include <QFontDatabase>

#include <windows.h>
#endif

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

QColor systemColour(SystemColour colour) {
#ifdef Q_OS_WIN
    const DWORD rgb = ::GetSysColor(static_cast<int>(colour));
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
#else
    switch (colour) {
    case SystemColour::InactiveCaption:
        return QColor(0xBF, 0xCD, 0xDB);
    case SystemColour::ActiveBorder:
        return QColor(0xB4, 0xB4, 0xB4);
    case SystemColour::InactiveBorder:
        return QColor(0xF4, 0xF7, 0xFC);
    case SystemColour::AppWorkspace:
        return QColor(0xAB, 0xAB, 0xAB);
    case SystemColour::ButtonShadow:
        return QColor(0xA0, 0xA0, 0xA0);
    case SystemColour::ButtonHighlight:
        return QColor(0xFF, 0xFF, 0xFF);
    case SystemColour::DarkShadow:
        return QColor(0x69, 0x69, 0x69);
    case SystemColour::ButtonLight:
        return QColor(0xE3, 0xE3, 0xE3);
    case SystemColour::InfoBackground:
        return QColor(0xFF, 0xFF, 0xE1);
    }
    return QColor();
#endif
}

QString narrowFamily() {
#ifdef Q_OS_WIN
    // Arial Narrow comes with Office, not with Windows. Where it is missing, the program's own
    // copy of Liberation Sans Narrow, drawn to the same widths, takes its place.
    static const QString family = [] {
        const QString arialNarrow = QStringLiteral("Arial Narrow");
        if (QFontDatabase::hasFamily(arialNarrow))
            return arialNarrow;
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/qob/fonts/LiberationSansNarrow-Regular.ttf"));
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/qob/fonts/LiberationSansNarrow-Bold.ttf"));
        return QStringLiteral("Liberation Sans Narrow");
    }();
    return family;
#else
    return QStringLiteral("Liberation Sans Narrow");
#endif
}

QFont labelFont() {
    QFont font(narrowFamily());
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace appearance

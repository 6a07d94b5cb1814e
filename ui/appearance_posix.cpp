#include "appearance.h"

#include <QLabel>

namespace appearance {

QColor systemColour(SystemColour colour) {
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
}

QString narrowFamily() {
    return QStringLiteral("Liberation Sans Narrow");
}

void setLabelFont(const QList<QLabel*>& labels) {
    for (QLabel* label : labels)
        label->setFont(labelFont());
}

QIcon windowIcon() {
    // Drawn from the SVG at build time, at the sizes the window system asks for: no icon engine
    // to load and no picture to draw or decode at start.
    QIcon icon;
    for (const int size : {QOB_ICON_SIZES})
        icon.addPixmap(storedPixels(QStringLiteral("icon-%1").arg(size), QSize(size, size),
                                    QImage::Format_ARGB32_Premultiplied));
    return icon;
}

} // namespace appearance

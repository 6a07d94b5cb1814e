#include "appearance.h"

#ifdef Q_OS_WIN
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
    case SystemColour::InfoBackground:
        return QColor(0xFF, 0xFF, 0xE1);
    }
    return QColor();
#endif
}

QFont labelFont() {
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("Arial Narrow"),
                                  QStringLiteral("Liberation Sans Narrow"));
        return true;
    }();
    Q_UNUSED(substituted);
    QFont font(QStringLiteral("Arial Narrow"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    return font;
}

} // namespace appearance

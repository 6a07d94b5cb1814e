#include "appearance.h"

#include <QFontDatabase>

#include <windows.h>

namespace appearance {

QColor systemColour(SystemColour colour) {
    const DWORD rgb = ::GetSysColor(static_cast<int>(colour));
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QString narrowFamily() {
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
}

QIcon windowIcon() {
    return QIcon();
}

} // namespace appearance

#pragma once

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QString>

class QLabel;

// How QOB's windows look: Windows system colours, the label font, button faces.
namespace appearance {

// Window positions and sizes are given in twips; 15 of them make one pixel.
constexpr int twips(int value) {
    return value / 15;
}

// Windows system colour numbers, as the window layout names them.
enum class SystemColour {
    InactiveCaption = 3,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    ButtonShadow = 16,
    ButtonHighlight = 20,
    DarkShadow = 21,
    ButtonLight = 22,
    InfoBackground = 24,
};

// The picture the build stored as :/qob/NAME.argb32, of the given size, read in place in the
// given 32-bit format; null if the stored pixels are not of that size.
QPixmap storedPixels(const QString& name, QSize size, QImage::Format format);

// The title picture, 393 x 245 points, from the pixels stored in the program (no decoding): the
// 786 x 490 one on a screen with more than one pixel to the point.
QPixmap titlePicture(qreal devicePixelRatio);

// The system's own colour on Windows; elsewhere Windows' default for it.
QColor systemColour(SystemColour colour);

// "Arial Narrow" on Windows; elsewhere, where it is seldom installed, its metric-compatible
// twin "Liberation Sans Narrow", asked for straight away.
QString narrowFamily();

// QOB's icon for its windows. Null on Windows, where the program file carries it and Qt gives it
// to every window that has none of its own.
QIcon windowIcon();

// The SAVE picture, 75 x 21 points, at one and two pixels to the point.
QIcon savePicture();

// The size of the window's words: its labels, and the names in the name fields where they fit.
inline constexpr qreal kLabelPointSize = 8.25;

// The narrow family, at the labels' size, bold.
QFont labelFont();

// Gives the labels the label font. Where Windows draws the program's own copy of the narrow
// family, they draw their words from the glyphs' outlines: at this size GDI snaps that bold
// face's stems to one pixel, as thin as the regular face's.
void setLabelFont(const QList<QLabel*>& labels);

} // namespace appearance

#pragma once

#include <QColor>
#include <QFont>
#include <QString>

// How QOB's windows look: Windows system colours, the label font, button faces.
namespace appearance {

// Windows system colour numbers, as the window layout names them.
enum class SystemColour {
    InactiveCaption = 3,
    ActiveBorder = 10,
    InactiveBorder = 11,
    AppWorkspace = 12,
    InfoBackground = 24,
};

// Registers the pictures compiled into this library (icon, SAVE, title); call it before
// the first one is loaded.
void loadPictures();

// The system's own colour on Windows; elsewhere Windows' default for it.
QColor systemColour(SystemColour colour);

// "Arial Narrow" 8.25 pt bold. Where Arial Narrow is missing, the metric-compatible
// "Liberation Sans Narrow" stands in for it.
QFont labelFont();

} // namespace appearance

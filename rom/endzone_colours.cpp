/*
 * Finds end zone colours by code or by typed text, and spells codes as hex such as "0x0A".
 */
#include "endzone_colours.h"

const EndzoneColour* colourWithCode(PaletteCode code) {
    for (const EndzoneColour& colour : kEndzoneColours)
        if (colour.code == code)
            return &colour;
    return nullptr;
}

QString paletteCodeText(PaletteCode code) {
    // Code 10 gives "a", padded to "0a", upper-cased to "0x0A"; only the digits are upper-cased.
    return QStringLiteral("0x") + QString::number(code, 16).rightJustified(2, u'0').toUpper();
}

const EndzoneColour* colourNamed(const QString& text) {
    for (const EndzoneColour& colour : kEndzoneColours) {
        // The first colour whose name or hex text matches wins, ignoring case, so "0x0a" finds
        // code 10 too.
        if (text.compare(QLatin1String(colour.name), Qt::CaseInsensitive) == 0 ||
            text.compare(paletteCodeText(colour.code), Qt::CaseInsensitive) == 0)
            return &colour;
    }
    return nullptr;
}

/*
 * Builds the patch that sets a side's end zone colour, and the sentences that report that change.
 */
#include "endzone_colour_writer.h"

#include "rom_layout.h"

#include <QStringBuilder>

RomPatch colourPatch(EndzoneSide side, const EndzoneColour& colour) {
    RomPatch patch;
    // Every colour offset of the side gets the same code, so the patch has one entry per offset.
    for (RomOffset offset : colourOffsets(side))
        patch.push_back({offset, colour.code});
    return patch;
}

QString colourSubject(EndzoneSide side) {
    return QLatin1String("The Color for the ") % sideName(side) % QLatin1String(" endzone");
}

QString colourConfirmation(EndzoneSide side, const EndzoneColour& colour) {
    return colourSubject(side) % QLatin1String(" has been changed to ") %
           QLatin1String(colour.name) % QLatin1Char('.');
}

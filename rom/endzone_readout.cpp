/*
 * Turns a colour readout's palette codes into hex texts for display.
 */
#include "endzone_readout.h"

QStringList colourCodeTexts(const ColourReadout& colour) {
    QStringList codes;
    for (PaletteCode code : colour.codes)
        codes << paletteCodeText(code);
    return codes;
}

QStringList shownColourCodes(const ColourReadout& colour) {
    const QStringList codes = colourCodeTexts(colour);
    // Unless the codes disagree, only the first one is shown.
    return colour.disagrees ? codes : codes.mid(0, 1);
}

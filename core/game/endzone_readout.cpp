/*
 * Formats the colour bytes read back as hex texts, reducing them to a single code when all the
 * bytes agree.
 */
#include "game/endzone_readout.h"

std::vector<std::string> colourCodeTexts(const ColourReadout& colour) {
    std::vector<std::string> codes;
    for (PaletteCode code : colour.codes)
        codes.push_back(paletteCodeText(code));
    return codes;
}

std::vector<std::string> shownColourCodes(const ColourReadout& colour) {
    std::vector<std::string> codes = colourCodeTexts(colour);
    if (!colour.disagrees)
        codes.resize(std::min<std::size_t>(codes.size(), 1));
    return codes;
}

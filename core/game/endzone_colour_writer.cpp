/*
 * Turns a chosen colour into the byte writes for one side and the sentence confirming them; the
 * confirmation starts with colourSubject so every colour text reads alike.
 */
#include "game/endzone_colour_writer.h"

#include "game/rom_layout.h"

RomPatch colourPatch(EndzoneSide side, const EndzoneColour& colour) {
    RomPatch patch;
    // The left side gets the same code at both of its bytes, the right side at its single byte.
    for (RomOffset offset : colourOffsets(side))
        patch.push_back({offset, colour.code});
    return patch;
}

std::string colourSubject(EndzoneSide side) {
    return "The Color for the " + std::string(sideName(side)) + " endzone";
}

std::string colourConfirmation(EndzoneSide side, const EndzoneColour& colour) {
    return colourSubject(side) + " has been changed to " + colour.name + ".";
}

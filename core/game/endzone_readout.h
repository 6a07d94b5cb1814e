#pragma once

#include "game/endzone_colours.h"
#include "game/rom_types.h"

#include <string>
#include <vector>

// What one end zone's name area shows now, read back with the same glyph tables the name
// writer uses.
struct NameReadout {
    // False when the cell groups hold art that no name of this program would leave (a group
    // pair that matches no glyph): then name is empty and failedPositions says where.
    bool readable = false;
    // The name, upper-case, without the centring spaces. W has the same twelve blank tiles as a
    // space, so a W (or Z, a digit, any character without a glyph) reads back as a space.
    std::string name; // UTF-8
    // 8 or 9: the layout the name was read in (0 when not readable).
    int positions = 0;
    // When not readable: the character positions (1 to 9, of the nine-position layout) whose
    // twelve codes match no glyph.
    std::vector<int> failedPositions;
};

// What one end zone's colour bytes hold now.
struct ColourReadout {
    // The palette code at each of the side's colour bytes, in the order the writer writes them.
    std::vector<PaletteCode> codes;
    // The colour of the list that the bytes hold; nullptr when they hold a code that is not one
    // of the twelve, or when the left end zone's two bytes disagree.
    const EndzoneColour* colour = nullptr;
    // True only on the left, when its two bytes hold different codes.
    bool disagrees = false;
};

// The codes of the colour bytes as paletteCodeText writes them ("0x21"), one for each byte, in
// the order they are written.
std::vector<std::string> colourCodeTexts(const ColourReadout& colour);

// The codes a reader is shown: the one code of bytes that agree, or each code, in the order
// they are written, of bytes that disagree.
std::vector<std::string> shownColourCodes(const ColourReadout& colour);

struct EndzoneReadout {
    NameReadout name;
    ColourReadout colour;
};

// Both end zones as the ROM holds them.
struct RomReadout {
    EndzoneReadout left;
    EndzoneReadout right;

    const EndzoneReadout& side(EndzoneSide side) const {
        return side == EndzoneSide::Left ? left : right;
    }
};

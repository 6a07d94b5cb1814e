#pragma once

#include "game/rom_types.h"

#include <string>
#include <string_view>

#include <array>

// One colour the user can give an end zone: the word the confirmation uses and the palette
// index the game reads.
struct EndzoneColour {
    const char* name;
    PaletteCode code;
};

// The twelve colours, in the order of the button grid, row by row (three to a row).
inline constexpr std::array<EndzoneColour, 12> kEndzoneColours{{
    {"gray", 0x2D},
    {"light blue", 0x21},
    {"orange", 0x17},
    {"teal", 0x1C},
    {"blue", 0x12},
    {"red", 0x16},
    {"yellow", 0x28},
    {"dark blue", 0x02},
    {"dark red", 0x07},
    {"gold", 0x18},
    {"purple", 0x14},
    {"green", 0x1A},
}};

// The colour of the list with this palette code, or nullptr.
const EndzoneColour* colourWithCode(PaletteCode code);

// A palette code as the program shows it: "0x21", "0x2D".
std::string paletteCodeText(PaletteCode code);

// The colour of the list that text names: its name ("light blue") or its palette code as
// paletteCodeText gives it ("0x21"), either in any mix of upper and lower case. nullptr when
// text names none of the twelve.
const EndzoneColour* colourNamed(std::string_view text);

#pragma once

#include "game/endzone_colours.h"
#include "game/rom_types.h"

#include <string>

// The bytes that give an end zone its colour. The same bytes colour the midfield logo, the
// midfield stripe and the logo at the 35-yard line.
RomPatch colourPatch(EndzoneSide side, const EndzoneColour& colour);

// The words every text about a change of the side's colour begins with:
// "The Color for the left endzone".
std::string colourSubject(EndzoneSide side);

// "The Color for the left endzone has been changed to light blue."
std::string colourConfirmation(EndzoneSide side, const EndzoneColour& colour);

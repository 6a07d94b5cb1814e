#pragma once

#include "game/endzone_colours.h"
#include "game/endzone_side.h"
#include "game/rom_types.h"

#include <string_view>

// The edits a front end can ask for, worked out before any file is touched: the bytes and the
// words that confirm them. A name of more than nine characters is refused with a RomError; an
// empty name is confirmed and changes nothing. Texts are UTF-8.
RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour);
RomEdit nameEdit(EndzoneSide side, std::string_view text);

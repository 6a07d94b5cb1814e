#pragma once

#include "game/rom_types.h"

#include <array>
#include <optional>
#include <string>

// The twelve tiles that draw one big letter: codes 1 to 6 fill the first cell group of the
// letter's pair, codes 7 to 12 the second.
using Glyph = std::array<TileCode, 12>;

// The letter shapes of the left end zone. A character with no shape (Z, space, digits, any
// punctuation but the full stop, lower case, anything outside ASCII) gives twelve blanks.
Glyph changeletter(char32_t ch);

// The same for the right end zone, whose letters face the other way.
Glyph changerightletter(char32_t ch);

// The reverse lookup, for reading a name back: the character whose glyph on this side is
// exactly these twelve codes (a letter A to Y or the full stop), a space for twelve blanks, or
// nothing when no glyph matches. W is drawn with twelve blanks, so it reads as a space.
std::optional<char32_t> characterFor(EndzoneSide side, const Glyph& glyph);

// The capitals an end zone draws as a letter: A to Y but W, whose row is all blanks.
std::string drawableCapitals();

#pragma once

#include "base/bytes.h"
#include "game/endzone_side.h"

#include <cstdint>
#include <string>
#include <vector>

// One byte of an end zone letter: the number of a background tile of the field graphics.
using TileCode = std::uint8_t;

// One index into the NES master palette.
using PaletteCode = std::uint8_t;

// The empty tile: every position of a name area that shows no part of a letter.
inline constexpr TileCode BlankTile = 0x02;

// The longest name an end zone can show: nine big letters.
inline constexpr int kMaxNameLength = 9;

// A zero-based byte offset from the first byte of the ROM file, iNES header included.
using RomOffset = std::int64_t;

// One byte that an edit puts into the ROM.
struct BytePatch {
    RomOffset offset;
    std::uint8_t value;

    friend bool operator==(const BytePatch&, const BytePatch&) = default;
};

// Every byte of one edit. The file writer puts them all in place at once, or none of them.
using RomPatch = std::vector<BytePatch>;

// One change written to the ROM: the span it covers and the span's bytes before and after.
struct RomChange {
    RomOffset first = 0;
    Bytes before;
    Bytes after;
};

// One edit worked out but not yet written: every byte it puts into the ROM and the text that
// confirms it. The window and the command line both write (or hand out as a patch) exactly
// these bytes and show exactly this text.
struct RomEdit {
    RomPatch patch; // empty when the edit changes nothing
    std::string confirmation;
};

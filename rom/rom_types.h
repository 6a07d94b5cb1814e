#pragma once

#include <QtGlobal>

#include <cstdint>
#include <vector>

// The two end zones of the field. Each has its own colour bytes, its own letter shapes
// (they face opposite ways) and its own name area in the ROM.
enum class EndzoneSide { Left, Right };

// One byte of an end zone letter: the number of a background tile of the field graphics.
using TileCode = std::uint8_t;

// One index into the NES master palette.
using PaletteCode = std::uint8_t;

// The empty tile: every position of a name area that shows no part of a letter.
inline constexpr TileCode BlankTile = 0x02;

// A zero-based byte offset from the first byte of the ROM file, iNES header included.
using RomOffset = qint64;

// One byte that an edit puts into the ROM.
struct BytePatch {
    RomOffset offset;
    std::uint8_t value;

    friend bool operator==(const BytePatch&, const BytePatch&) = default;
};

// Every byte of one edit. The file writer puts them all in place at once, or none of them.
using RomPatch = std::vector<BytePatch>;

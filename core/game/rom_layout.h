#pragma once

#include "game/rom_types.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <tuple>
#include <utility>

// Where everything the program reads or writes lies in the ROM file. Nothing here touches a
// file: the writer and the readout take their offsets from these tables.

// A supported ROM holds SignatureByte here; the byte after it starts the left end zone's name
// data.
inline constexpr RomOffset SignatureOffset = 0x2C68F;
inline constexpr std::uint8_t SignatureByte = 0xAA;

// Each end zone's name area is 18 cell groups, six tiles each: two groups draw one letter.
inline constexpr int kGroupCount = 18;

// Where one end zone's bytes lie.
struct EndzoneLayout {
    // The colour bytes, in the order they are written: the left end zone's colour is read from
    // two bytes, and the right end zone's single byte sits between them.
    std::array<RomOffset, 2> colourBytes;
    std::size_t colourByteCount;
    // Base offset of cell group 1. The groups follow four bytes apart, with one byte skipped
    // after every fourth group.
    RomOffset firstGroup;
    // The six positions of a cell group, counted from its base offset, in the order its six
    // codes are written.
    std::array<RomOffset, 6> groupPattern;
    // The first group of the pair that shows position 1 of a nine-position name, and how many
    // groups each next position's pair lies further on: the left end zone starts in its highest
    // groups and runs down, the right one runs up.
    int firstPairGroup;
    int pairStep;
    // Tiles around the letters that the game would otherwise leave showing; every name write
    // blanks them, in this order.
    std::array<RomOffset, 14> fixedBlanks;
};

// Both sides, in the order of EndzoneSide.
inline constexpr std::array<EndzoneLayout, 2> kEndzoneLayouts{{
    {
        {0x2C423, 0x2C41E},
        2,
        0x2C690,
        {0, 1, 2, 3, 0x66, 0x67},
        17,
        -2,
        {0x2C62D, 0x2C631, 0x2C635, 0x2C639, 0x2C668, 0x2C66C, 0x2C671, 0x2C675, 0x2C6FC, 0x2C700,
         0x2C704, 0x2C737, 0x2C73C, 0x2C733},
    },
    {
        {0x2C41F},
        1,
        0x2CCBF,
        {0, 1, 0x64, 0x65, 0x66, 0x67},
        1,
        2,
        {0x2CCC2, 0x2CCC6, 0x2CCCA, 0x2CCF9, 0x2CCFD, 0x2CD02, 0x2CDC4, 0x2CDC8, 0x2CDCD, 0x2CDD1,
         0x2CD95, 0x2CD91, 0x2CD8D, 0x2CD89},
    },
}};
static_assert(static_cast<int>(EndzoneSide::Left) == 0 &&
              static_cast<int>(EndzoneSide::Right) == 1);

constexpr const EndzoneLayout& endzoneLayout(EndzoneSide side) {
    return kEndzoneLayouts[static_cast<std::size_t>(side)];
}

// The side's colour bytes, in the order they are written.
constexpr std::span<const RomOffset> colourOffsets(EndzoneSide side) {
    const EndzoneLayout& layout = endzoneLayout(side);
    return std::span<const RomOffset>(layout.colourBytes).first(layout.colourByteCount);
}

// The six file offsets of cell group k (1 to 18) of an end zone, in the order its six codes
// are written.
constexpr std::array<RomOffset, 6> cellGroupOffsets(EndzoneSide side, int k) {
    const EndzoneLayout& layout = endzoneLayout(side);
    const RomOffset base = layout.firstGroup + 4 * RomOffset(k - 1) + (k - 1) / 4;
    std::array<RomOffset, 6> offsets{};
    for (std::size_t i = 0; i < offsets.size(); ++i)
        offsets[i] = base + layout.groupPattern[i];
    return offsets;
}

// The pair of cell groups (first, second) that shows the character at position i (from 1) of a
// prepared name of 8 or 9 positions. Codes 1 to 6 of its glyph go into first, 7 to 12 into
// second. With eight positions, groups 1 and 18 show nothing: every pair moves by one group,
// half a letter, to keep the name centred.
constexpr std::pair<int, int> groupPair(EndzoneSide side, int positions, int i) {
    const EndzoneLayout& layout = endzoneLayout(side);
    const int first = layout.firstPairGroup + layout.pairStep * (i - 1) +
                      (positions == 9 ? 0 : layout.pairStep / 2);
    return {first, first + 1};
}

// Every offset a name write puts a byte at, in the order it puts them: twelve for each
// position of the prepared name (codes 1 to 6 of its glyph into the position's first group,
// 7 to 12 into its second); with eight positions then the twelve of the spare groups 1 and 18;
// then the side's fixed blanks. Eight positions and nine write the same number of bytes.
struct NameLayout {
    static constexpr std::size_t kGlyphBytes = 12;
    static constexpr std::size_t kSize =
        9 * kGlyphBytes + std::tuple_size_v<decltype(EndzoneLayout::fixedBlanks)>;
    // The offsets of position i's twelve codes start at offsets[kGlyphBytes * (i - 1)].
    std::array<RomOffset, kSize> offsets{};
    int positions = 0;
};

constexpr NameLayout makeNameLayout(EndzoneSide side, int positions) {
    NameLayout layout;
    layout.positions = positions;
    std::size_t at = 0;
    auto putGroup = [&](int k) {
        for (RomOffset offset : cellGroupOffsets(side, k))
            layout.offsets[at++] = offset;
    };
    for (int i = 1; i <= positions; ++i) {
        const auto [a, b] = groupPair(side, positions, i);
        putGroup(a);
        putGroup(b);
    }
    if (positions == 8) {
        putGroup(1);
        putGroup(kGroupCount);
    }
    for (RomOffset offset : endzoneLayout(side).fixedBlanks)
        layout.offsets[at++] = offset;
    return layout;
}

// The layouts of both sides, nine positions and eight, worked out when the program is built.
inline constexpr std::array<NameLayout, 4> kNameLayouts{
    makeNameLayout(EndzoneSide::Left, 9), makeNameLayout(EndzoneSide::Left, 8),
    makeNameLayout(EndzoneSide::Right, 9), makeNameLayout(EndzoneSide::Right, 8)};

// The layout of a name of 8 or 9 positions on a side.
constexpr const NameLayout& nameLayout(EndzoneSide side, int positions) {
    return kNameLayouts[2 * static_cast<std::size_t>(side) + (positions == 9 ? 0 : 1)];
}

// A run of bytes of the file, from first to last.
struct RomSpan {
    RomOffset first = 0;
    RomOffset last = 0;
    constexpr std::int64_t length() const { return last - first + 1; }
};

// The lowest and highest offset a name write on this side touches.
constexpr RomSpan nameSpan(EndzoneSide side) {
    const auto& offsets = nameLayout(side, 9).offsets;
    const auto [low, high] = std::minmax_element(offsets.begin(), offsets.end());
    return {*low, *high};
}

// The right end zone's name data lies after every other byte the program reads or writes, so
// a ROM that can be edited holds at least this many bytes.
inline constexpr std::int64_t kEditableRomSize = nameSpan(EndzoneSide::Right).last + 1;

// The lowest and highest of both sides' colour bytes.
constexpr RomSpan colourSpan() {
    RomSpan span{colourOffsets(EndzoneSide::Left)[0], colourOffsets(EndzoneSide::Left)[0]};
    for (const EndzoneSide side : kEndzoneSides)
        for (const RomOffset offset : colourOffsets(side))
            span = {std::min(span.first, offset), std::max(span.last, offset)};
    return span;
}
static_assert(nameSpan(EndzoneSide::Left).last < nameSpan(EndzoneSide::Right).first &&
              colourSpan().last < nameSpan(EndzoneSide::Left).first);

// The one run of bytes that holds both sides' colour bytes and name areas: from the lowest
// colour byte to the last byte any edit writes. The readout reads it with one read.
inline constexpr RomSpan kEndzonesSpan{colourSpan().first, kEditableRomSize - 1};

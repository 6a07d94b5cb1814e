#include "game/endzone_reader.h"

#include "base/rom_error.h"
#include "base/utf8.h"
#include "game/endzone_glyphs.h"
#include "game/rom_layout.h"

#include <algorithm>
#include <array>

namespace {

// The bytes of an image that starts at file offset first.
class ImageBytes {
public:
    ImageBytes(const char* bytes, RomOffset first) : m_bytes(bytes), m_first(first) {}
    std::uint8_t at(RomOffset offset) const {
        return static_cast<std::uint8_t>(m_bytes[offset - m_first]);
    }

private:
    const char* m_bytes;
    RomOffset m_first;
};

// One of the two layouts a name can be written in, read position by position.
struct LayoutReading {
    int positions = 0;
    bool clean = true;
    std::array<char32_t, 9> characters{};
    int count = 0;
    // The positions whose glyph matched nothing, kept here and made a list only when the name
    // turns out unreadable.
    std::array<int, 9> failed{};
    int failedCount = 0;
    // The characters without the centring spaces; set once the layout reads clean.
    std::string name;
    // The writer centres an odd-length name into nine positions and an even-length one into
    // eight.
    bool isWritersChoice() const { return name.size() % 2 == (positions == 9 ? 1 : 0); }
};

std::string trimmedName(const char32_t* characters, int count) {
    int first = 0;
    while (first < count && characters[first] == U' ')
        ++first;
    int last = count;
    while (last > first && characters[last - 1] == U' ')
        --last;
    if (first == last)
        return {};
    return codePointsToUtf8(std::u32string_view(characters + first, std::size_t(last - first)));
}

// Reads every position, or stops at the first that matches no glyph when only whether the
// layout reads clean matters.
enum class Failures { ListAll, StopAtFirst };

LayoutReading readLayout(const ImageBytes& bytes, EndzoneSide side, int positions,
                         Failures failures) {
    const NameLayout& layout = nameLayout(side, positions);
    LayoutReading reading;
    reading.positions = positions;
    for (int i = 1; i <= positions; ++i) {
        const RomOffset* offsets = &layout.offsets[NameLayout::kGlyphBytes * std::size_t(i - 1)];
        Glyph glyph;
        for (std::size_t n = 0; n < glyph.size(); ++n)
            glyph[n] = bytes.at(offsets[n]);
        if (const auto character = characterFor(side, glyph)) {
            reading.characters[static_cast<std::size_t>(reading.count++)] = *character;
        } else {
            reading.clean = false;
            if (failures == Failures::StopAtFirst)
                return reading;
            reading.failed[static_cast<std::size_t>(reading.failedCount++)] = i;
        }
    }
    // Eight positions leave the outer groups to the writer's blanks; anything else there is
    // not an eight-position name.
    const auto spare = layout.offsets.begin() + NameLayout::kGlyphBytes * 8;
    if (positions == 8 &&
        !std::all_of(spare, spare + NameLayout::kGlyphBytes,
                     [&](RomOffset offset) { return bytes.at(offset) == BlankTile; }))
        reading.clean = false;
    if (reading.clean)
        reading.name = trimmedName(reading.characters.data(), reading.count);
    return reading;
}

NameReadout readName(const ImageBytes& bytes, EndzoneSide side) {
    // The nine-position layout's failures are what an unreadable name reports; of the eight-
    // position one only whether it reads clean counts.
    LayoutReading nine = readLayout(bytes, side, 9, Failures::ListAll);
    // A clean nine-position reading that the writer would have chosen wins whatever the other
    // layout reads.
    const bool nineSettles = nine.clean && nine.isWritersChoice();
    LayoutReading eight;
    if (!nineSettles)
        eight = readLayout(bytes, side, 8, Failures::StopAtFirst);
    LayoutReading* chosen = nullptr;
    if (nineSettles || (nine.clean && !eight.clean))
        chosen = &nine;
    else if (nine.clean) // both layouts read cleanly
        chosen = !nine.isWritersChoice() && eight.isWritersChoice() ? &eight : &nine;
    else if (eight.clean)
        chosen = &eight;

    NameReadout readout;
    if (!chosen) {
        readout.failedPositions.assign(nine.failed.begin(), nine.failed.begin() + nine.failedCount);
        return readout;
    }
    readout.readable = true;
    readout.name = std::move(chosen->name);
    readout.positions = chosen->positions;
    return readout;
}

ColourReadout readColour(const ImageBytes& bytes, EndzoneSide side) {
    ColourReadout readout;
    const auto offsets = colourOffsets(side);
    readout.codes.reserve(offsets.size());
    for (RomOffset offset : offsets)
        readout.codes.push_back(bytes.at(offset));
    readout.disagrees =
        std::any_of(readout.codes.begin(), readout.codes.end(),
                    [&](PaletteCode code) { return code != readout.codes.front(); });
    if (!readout.disagrees)
        readout.colour = colourWithCode(readout.codes.front());
    return readout;
}

EndzoneReadout readSide(const ImageBytes& bytes, EndzoneSide side) {
    return {readName(bytes, side), readColour(bytes, side)};
}

RomReadout readBoth(const char* bytes, RomOffset first) {
    const ImageBytes region(bytes, first);
    return {readSide(region, EndzoneSide::Left), readSide(region, EndzoneSide::Right)};
}

} // namespace

RomReadout readEndzonesFrom(BytesView bytes, RomOffset first) {
    if (first > kEndzonesSpan.first ||
        first + static_cast<RomOffset>(bytes.size()) < kEndzonesSpan.last + 1)
        throw RomError("The rom image is too short to hold both end zones.");
    return readBoth(bytes.data(), first);
}

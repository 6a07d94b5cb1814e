#include "endzone_readout.h"

#include "endzone_glyphs.h"
#include "endzone_name.h"
#include "rom_error.h"
#include "rom_file.h"

#include <algorithm>
#include <string>

namespace {

// The one region that holds both sides' colour bytes and name areas: from the lowest colour
// byte to the last byte an edit writes.
struct Region {
    RomOffset first;
    qint64 length;
};

Region readoutRegion() {
    RomOffset first = kEditableRomSize;
    for (const EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right}) {
        for (RomOffset offset : colourOffsets(side))
            first = std::min(first, offset);
        first = std::min(first, cellGroupOffsets(side, 1).front());
    }
    return {first, kEditableRomSize - first};
}

const Region& region() {
    static const Region built = readoutRegion();
    return built;
}

// The bytes of an image that starts at file offset first.
class Bytes {
public:
    Bytes(const QByteArray& bytes, RomOffset first) : m_bytes(bytes), m_first(first) {}
    std::uint8_t at(RomOffset offset) const {
        return static_cast<std::uint8_t>(m_bytes[offset - m_first]);
    }

private:
    const QByteArray& m_bytes;
    RomOffset m_first;
};

// One of the two layouts a name can be written in, read position by position.
struct LayoutReading {
    int positions = 0;
    bool clean = true;
    std::u32string characters;
    QList<int> failedPositions;

    QString name() const {
        const auto first = characters.find_first_not_of(U' ');
        if (first == std::u32string::npos)
            return {};
        const auto last = characters.find_last_not_of(U' ');
        return QString::fromUcs4(characters.data() + first,
                                 static_cast<qsizetype>(last - first + 1));
    }
    // The writer centres an odd-length name into nine positions and an even-length one into
    // eight.
    bool isWritersChoice() const { return name().size() % 2 == (positions == 9 ? 1 : 0); }
};

void readGroup(const Bytes& bytes, EndzoneSide side, int k, TileCode* codes) {
    for (RomOffset offset : cellGroupOffsets(side, k))
        *codes++ = bytes.at(offset);
}

bool groupIsBlank(const Bytes& bytes, EndzoneSide side, int k) {
    const auto offsets = cellGroupOffsets(side, k);
    return std::all_of(offsets.begin(), offsets.end(),
                       [&](RomOffset offset) { return bytes.at(offset) == BlankTile; });
}

LayoutReading readLayout(const Bytes& bytes, EndzoneSide side, int positions) {
    LayoutReading reading;
    reading.positions = positions;
    for (int i = 1; i <= positions; ++i) {
        const auto [a, b] = groupPair(side, positions, i);
        Glyph glyph;
        readGroup(bytes, side, a, glyph.data());
        readGroup(bytes, side, b, glyph.data() + 6);
        if (const auto character = characterFor(side, glyph)) {
            reading.characters.push_back(*character);
        } else {
            reading.clean = false;
            reading.failedPositions.append(i);
        }
    }
    // Eight positions leave the outer groups to the writer's blanks; anything else there is
    // not an eight-position name.
    if (positions == 8 && !(groupIsBlank(bytes, side, 1) && groupIsBlank(bytes, side, kGroupCount)))
        reading.clean = false;
    return reading;
}

NameReadout readName(const Bytes& bytes, EndzoneSide side) {
    const LayoutReading nine = readLayout(bytes, side, 9);
    const LayoutReading eight = readLayout(bytes, side, 8);
    const LayoutReading* chosen = nullptr;
    if (nine.clean && eight.clean)
        chosen = !nine.isWritersChoice() && eight.isWritersChoice() ? &eight : &nine;
    else if (nine.clean)
        chosen = &nine;
    else if (eight.clean)
        chosen = &eight;

    NameReadout readout;
    if (!chosen) {
        readout.failedPositions = nine.failedPositions;
        return readout;
    }
    readout.readable = true;
    readout.name = chosen->name();
    readout.positions = chosen->positions;
    return readout;
}

ColourReadout readColour(const Bytes& bytes, EndzoneSide side) {
    ColourReadout readout;
    for (RomOffset offset : colourOffsets(side))
        readout.codes.append(bytes.at(offset));
    readout.disagrees =
        std::any_of(readout.codes.begin(), readout.codes.end(),
                    [&](PaletteCode code) { return code != readout.codes.front(); });
    if (!readout.disagrees)
        readout.colour = colourWithCode(readout.codes.front());
    return readout;
}

EndzoneReadout readSide(const Bytes& bytes, EndzoneSide side) {
    return {readName(bytes, side), readColour(bytes, side)};
}

} // namespace

RomReadout readEndzonesFrom(const QByteArray& bytes, RomOffset first) {
    const Region& needed = region();
    if (first > needed.first || first + bytes.size() < needed.first + needed.length)
        throw RomError(QStringLiteral("The rom image is too short to hold both end zones."));
    const Bytes image(bytes, first);
    return {readSide(image, EndzoneSide::Left), readSide(image, EndzoneSide::Right)};
}

RomReadout readEndzones(const QString& path) {
    const Region& needed = region();
    return readEndzonesFrom(readRomSpan(path, needed.first, needed.length), needed.first);
}

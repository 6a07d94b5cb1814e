// libFuzzer target: any bytes as the end zones' region of a ROM image, read back by the readout.
// Nothing may crash or hang; an image too short for both end zones is refused with a RomError
// and nothing else is; each side's readout keeps its own rules (a readable name, or the
// positions that match no glyph; the colour only when its bytes agree); and a name read back,
// written again by the name writer, reads back the same.
//   Input: one byte that picks how the rest becomes the image:
//     0: the rest laid over a synthetic ROM's end zone region (always long enough);
//     1: the rest is the region itself, from its first byte (mostly too short).
#include "base/rom_error.h"
#include "core_text.h"
#include "game/endzone_colours.h"
#include "game/endzone_name.h"
#include "game/endzone_reader.h"
#include "synthetic_rom.h"

#include <QList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// The region the readout needs, worked out here from the layout rather than taken from the
// core: from the first colour byte to the last byte of the right end zone's name data.
constexpr qsizetype kFirst = 0x2C41E;
constexpr qsizetype kLength = 0x2CDD2 - kFirst;
// Each side's colour bytes, in the order the writer writes them.
const QList<qsizetype> kColourOffsets[2] = {{0x2C423, 0x2C41E}, {0x2C41F}};

[[noreturn]] void finding(const char* what, const QString& detail = {}) {
    std::fprintf(stderr, "fuzz_endzone_readout: %s %s\n", what, qPrintable(detail));
    std::abort();
}

void checkName(const NameReadout& name) {
    const QString text = qtext(name.name);
    if (name.readable != name.failedPositions.empty())
        finding("a name is readable exactly when no position failed");
    if (!name.readable) {
        if (!name.name.empty() || name.positions != 0)
            finding("an unreadable name has a name or a layout", text);
        int previous = 0;
        for (const int position : name.failedPositions) {
            if (position <= previous || position > 9)
                finding("failed positions out of order or out of 1 to 9");
            previous = position;
        }
        return;
    }
    if (name.positions != 8 && name.positions != 9)
        finding("a readable name in neither layout");
    if (text.toUcs4().size() > name.positions)
        finding("a name longer than its layout", text);
    if (text.startsWith(u' ') || text.endsWith(u' '))
        finding("a name with its centring spaces", text);
    if (text != text.toUpper())
        finding("a name not in upper case", text);
}

void checkColour(const ColourReadout& colour, const QByteArray& region, int side) {
    const QList<qsizetype>& offsets = kColourOffsets[side];
    if (qsizetype(colour.codes.size()) != offsets.size())
        finding("the wrong number of colour codes");
    for (qsizetype i = 0; i < offsets.size(); ++i)
        if (colour.codes[std::size_t(i)] != quint8(region[offsets[i] - kFirst]))
            finding("a colour code that is not the byte at its offset");
    const bool agree = std::all_of(colour.codes.begin(), colour.codes.end(),
                                   [&](PaletteCode code) { return code == colour.codes.front(); });
    if (colour.disagrees == agree)
        finding("the disagreement does not match the colour bytes");
    if (colour.colour != (agree ? colourWithCode(colour.codes.front()) : nullptr))
        finding("the colour is not the one its agreeing bytes name");
}

// Writes the name read on this side back into the region and reads it again.
void checkRewrite(const QByteArray& region, EndzoneSide side, const QString& name) {
    if (name.isEmpty())
        return;
    QByteArray rewritten = region;
    for (const BytePatch& write : namePatch(side, prepareName(upperCaseName(utf8(name)))))
        rewritten[write.offset - kFirst] = char(write.value);
    const RomReadout again = readEndzonesFrom(bytesOf(rewritten), kFirst);
    const NameReadout& read = again.side(side).name;
    if (!read.readable || qtext(read.name) != name)
        finding("a name read back and written again reads back as",
                qtext(read.name) + " for " + name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const QByteArray synthetic = synthetic::romImage().mid(kFirst, kLength);
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray region = rest;
    if (data[0] % 2 == 0)
        region = rest.left(kLength) + synthetic.mid(rest.size());
    RomReadout readout;
    try {
        readout = readEndzonesFrom(bytesOf(region), kFirst);
    } catch (const RomError&) {
        if (region.size() >= kLength)
            finding("the readout refused a region that holds both end zones");
        return 0;
    }
    if (region.size() < kLength)
        finding("the readout read a region too short for both end zones");
    for (const EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right}) {
        const EndzoneReadout& endzone = readout.side(side);
        checkName(endzone.name);
        checkColour(endzone.colour, region, side == EndzoneSide::Left ? 0 : 1);
        if (endzone.name.readable)
            checkRewrite(region, side, qtext(endzone.name.name));
    }
    return 0;
}

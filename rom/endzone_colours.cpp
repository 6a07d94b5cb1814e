#include "endzone_colours.h"

#include <QStringBuilder>

namespace {

// The left end zone's colour is read from two bytes; the right end zone's single byte sits
// between them.
constexpr std::array<RomOffset, 2> kLeftColourOffsets{0x2C423, 0x2C41E};
constexpr std::array<RomOffset, 1> kRightColourOffsets{0x2C41F};

} // namespace

QList<RomOffset> colourOffsets(EndzoneSide side) {
    if (side == EndzoneSide::Left)
        return {kLeftColourOffsets.begin(), kLeftColourOffsets.end()};
    return {kRightColourOffsets.begin(), kRightColourOffsets.end()};
}

RomPatch colourPatch(EndzoneSide side, const EndzoneColour& colour) {
    RomPatch patch;
    patch.reserve(kLeftColourOffsets.size());
    auto add = [&](const auto& offsets) {
        for (RomOffset offset : offsets)
            patch.push_back({offset, colour.code});
    };
    if (side == EndzoneSide::Left)
        add(kLeftColourOffsets);
    else
        add(kRightColourOffsets);
    return patch;
}

const EndzoneColour* colourWithCode(PaletteCode code) {
    for (const EndzoneColour& colour : kEndzoneColours)
        if (colour.code == code)
            return &colour;
    return nullptr;
}

QString paletteCodeText(PaletteCode code) {
    return QStringLiteral("0x") + QString::number(code, 16).rightJustified(2, u'0').toUpper();
}

const EndzoneColour* colourNamed(const QString& text) {
    for (const EndzoneColour& colour : kEndzoneColours) {
        if (text.compare(QLatin1String(colour.name), Qt::CaseInsensitive) == 0 ||
            text.compare(paletteCodeText(colour.code), Qt::CaseInsensitive) == 0)
            return &colour;
    }
    return nullptr;
}

QString colourConfirmation(EndzoneSide side, const EndzoneColour& colour) {
    // Put together in one buffer: this text comes with every colour click.
    const QLatin1String sideName(side == EndzoneSide::Left ? "left" : "right");
    return QLatin1String("The Color for the ") % sideName %
           QLatin1String(" endzone has been changed to ") % QLatin1String(colour.name) %
           QLatin1Char('.');
}

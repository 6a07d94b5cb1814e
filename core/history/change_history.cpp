#include "history/change_history.h"

#include "base/text_fill.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "game/endzone_reader.h"
#include "game/rom_layout.h"

namespace {

// The end zones with the change's spans holding their bytes before or after it.
RomReadout readoutOf(const HistoryChange& change, bool after) {
    Bytes endzones = change.endzones ? *change.endzones : Bytes();
    for (const RomChange& span : change.spans)
        endzones.replace(static_cast<std::size_t>(span.first - kEndzonesSpan.first),
                         span.after.size(), after ? span.after : span.before);
    return readEndzonesFrom(endzones, kEndzonesSpan.first);
}

// A name as the readout reads it: the name, "blank" for an end zone without letters, or the
// art that no name of the program leaves.
std::string nameWords(const NameReadout& name, const std::string& art) {
    if (!name.readable)
        return art;
    return name.name.empty() ? "blank" : name.name;
}

// A colour as the readout reads it: its name, or the palette codes of bytes that hold none of
// the twelve colours ("0x3B", or "0x3B and 0x0F" when the left end zone's two bytes disagree).
std::string colourWords(const ColourReadout& colour) {
    if (colour.colour)
        return colour.colour->name;
    return joined(shownColourCodes(colour), " and ");
}

// Each end zone and part the change wrote: its own for an edit, every one whose words differ
// before and after for a revert.
std::vector<std::pair<EndzoneSide, EndzonePart>>
partsOf(const HistoryChange& change, const RomReadout& before, const RomReadout& after) {
    if (!change.revert)
        return {{change.side, change.part}};
    std::vector<std::pair<EndzoneSide, EndzonePart>> parts;
    for (const EndzonePart part : {EndzonePart::Colour, EndzonePart::Name})
        for (const EndzoneSide side : kEndzoneSides) {
            const auto& was = before.side(side);
            const auto& is = after.side(side);
            const bool differs = part == EndzonePart::Name
                                     ? nameWords(was.name, {}) != nameWords(is.name, {}) ||
                                           was.name.readable != is.name.readable
                                     : was.colour.codes != is.colour.codes;
            if (differs)
                parts.emplace_back(side, part);
        }
    return parts;
}

} // namespace

std::string partSubject(EndzoneSide side, EndzonePart part) {
    return part == EndzonePart::Name ? nameSubject(side) : colourSubject(side);
}

std::string HistoryChange::text() const {
    if (revert)
        return "Revert to Original";
    std::string sideWord(sideName(side));
    sideWord[0] = static_cast<char>(sideWord[0] - 'a' + 'A');
    return fillIn("%1 Endzone %2", {sideWord, part == EndzonePart::Name ? "Name" : "Color"});
}

std::vector<ChangeWords> changeWords(const HistoryChange& change) {
    const RomReadout before = readoutOf(change, false);
    const RomReadout after = readoutOf(change, true);
    std::vector<ChangeWords> words;
    for (const auto& [side, part] : partsOf(change, before, after)) {
        const auto& was = before.side(side);
        const auto& is = after.side(side);
        const std::string subject =
            fillIn("%1 endzone %2", {sideName(side), part == EndzonePart::Name ? "name" : "color"});
        words.push_back({side, part, subject,
                         part == EndzonePart::Name ? nameWords(was.name, "custom art")
                                                   : colourWords(was.colour),
                         part == EndzonePart::Name ? nameWords(is.name, "custom art")
                                                   : colourWords(is.colour)});
    }
    return words;
}

std::string stepConfirmation(const HistoryChange& change, bool undo) {
    if (change.revert)
        return undo ? "Revert to Original has been undone."
                    : "Revert to Original has been made again.";
    const EndzoneReadout now = readoutOf(change, !undo).side(change.side);
    const std::string value = change.part == EndzonePart::Name
                                  ? nameWords(now.name, undo ? "its earlier art" : "custom art")
                                  : colourWords(now.colour);
    return fillIn("%1 has been changed %2to %3.",
                  {partSubject(change.side, change.part), undo ? "back " : "", value});
}

std::string stepRefusal(const HistoryChange& change, bool undo) {
    const std::string subject = change.revert ? "An end zone that Revert to Original put back"
                                              : partSubject(change.side, change.part);
    return fillIn("%1 has been changed by another program since; nothing was %2.",
                  {subject, undo ? "undone" : "redone"});
}

#include "change_history.h"

#include "endzone_colour_writer.h"
#include "endzone_name.h"
#include "endzone_reader.h"
#include "rom_layout.h"

namespace {

// The end zones with the change's spans holding their bytes before or after it.
RomReadout readoutOf(const HistoryChange& change, bool after) {
    QByteArray endzones = change.endzones;
    for (const RomChange& span : change.spans)
        endzones.replace(span.first - kEndzonesSpan.first, span.after.size(),
                         after ? span.after : span.before);
    return readEndzonesFrom(endzones, kEndzonesSpan.first);
}

// A name as the readout reads it: the name, "blank" for an end zone without letters, or the
// art that no name of the program leaves.
QString nameWords(const NameReadout& name, const QString& art) {
    if (!name.readable)
        return art;
    return name.name.isEmpty() ? QStringLiteral("blank") : name.name;
}

// A colour as the readout reads it: its name, or the palette codes of bytes that hold none of
// the twelve colours ("0x3B", or "0x3B and 0x0F" when the left end zone's two bytes disagree).
QString colourWords(const ColourReadout& colour) {
    if (colour.colour)
        return QString::fromLatin1(colour.colour->name);
    return shownColourCodes(colour).join(QStringLiteral(" and "));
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

QString partSubject(EndzoneSide side, EndzonePart part) {
    return part == EndzonePart::Name ? nameSubject(side) : colourSubject(side);
}

QString HistoryChange::text() const {
    if (revert)
        return QStringLiteral("Revert to Original");
    QString sideWord = sideName(side);
    sideWord[0] = sideWord[0].toUpper();
    return QStringLiteral("%1 Endzone %2")
        .arg(sideWord,
             part == EndzonePart::Name ? QStringLiteral("Name") : QStringLiteral("Color"));
}

std::vector<ChangeWords> changeWords(const HistoryChange& change) {
    const RomReadout before = readoutOf(change, false);
    const RomReadout after = readoutOf(change, true);
    std::vector<ChangeWords> words;
    for (const auto& [side, part] : partsOf(change, before, after)) {
        const auto& was = before.side(side);
        const auto& is = after.side(side);
        const QString subject =
            QStringLiteral("%1 endzone %2")
                .arg(sideName(side),
                     part == EndzonePart::Name ? QStringLiteral("name") : QStringLiteral("color"));
        words.push_back(
            {side, part, subject,
             part == EndzonePart::Name ? nameWords(was.name, QStringLiteral("custom art"))
                                       : colourWords(was.colour),
             part == EndzonePart::Name ? nameWords(is.name, QStringLiteral("custom art"))
                                       : colourWords(is.colour)});
    }
    return words;
}

QString stepConfirmation(const HistoryChange& change, bool undo) {
    if (change.revert)
        return undo ? QStringLiteral("Revert to Original has been undone.")
                    : QStringLiteral("Revert to Original has been made again.");
    const EndzoneReadout now = readoutOf(change, !undo).side(change.side);
    const QString value = change.part == EndzonePart::Name
                              ? nameWords(now.name, undo ? QStringLiteral("its earlier art")
                                                         : QStringLiteral("custom art"))
                              : colourWords(now.colour);
    return QStringLiteral("%1 has been changed %2to %3.")
        .arg(partSubject(change.side, change.part), undo ? QStringLiteral("back ") : QString(),
             value);
}

QString stepRefusal(const HistoryChange& change, bool undo) {
    const QString subject = change.revert ? QStringLiteral("An end zone that Revert to Original "
                                                           "put back")
                                          : partSubject(change.side, change.part);
    return QStringLiteral("%1 has been changed by another program since; nothing was %2.")
        .arg(subject, undo ? QStringLiteral("undone") : QStringLiteral("redone"));
}

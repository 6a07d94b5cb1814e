/*
 * Turns typed text into an end zone name and then into ROM bytes. The text becomes upper-cased
 * code points, which are centred with spaces into eight or nine positions. Each position becomes
 * tile codes at the side's layout offsets. The confirmation sentences name the result. namePatch
 * expects prepareName's output, because the prepared length picks the layout.
 */
#include "endzone_name.h"

#include "endzone_glyphs.h"

#include <QChar>
#include <QStringBuilder>

std::u32string upperCaseName(const QString& text) {
    // Walks the text's code points as QString::toUcs4 does (a lone surrogate becomes the
    // replacement character), without building its list first.
    std::u32string name;
    name.reserve(static_cast<std::size_t>(text.size()));
    const QChar* const end = text.constEnd();
    for (const QChar* at = text.constBegin(); at != end; ++at) {
        char32_t ch = at->unicode();
        // A valid surrogate pair becomes one code point and consumes both units, so it counts as
        // one character of the name.
        if (at->isHighSurrogate() && at + 1 != end && (at + 1)->isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(*at, at[1]);
            ++at;
        } else if (at->isSurrogate()) {
            ch = QChar::ReplacementCharacter;
        }
        // Each code point maps to exactly one, so the name's length stays its count of code
        // points.
        name.push_back(QChar::toUpper(ch));
    }
    return name;
}

std::u32string prepareName(const std::u32string& name) {
    // An odd length centres in nine and an even one in eight, so the padding splits evenly: 5
    // letters get 2 spaces each side in 9, and 4 letters get 2 each side in 8.
    const std::size_t positions = name.size() % 2 == 1 ? 9 : 8;
    const std::size_t padding = (positions - name.size()) / 2;
    std::u32string prepared;
    prepared.reserve(positions);
    prepared.append(padding, U' ').append(name).append(padding, U' ');
    return prepared;
}

RomPatch namePatch(EndzoneSide side, const std::u32string& prepared) {
    const NameLayout& layout = nameLayout(side, static_cast<int>(prepared.size()));
    RomPatch patch;
    patch.reserve(layout.offsets.size());
    // The letters' codes first, twelve to a position; the rest of the layout is blanks.
    const auto letter = side == EndzoneSide::Left ? changeletter : changerightletter;
    for (char32_t ch : prepared)
        for (TileCode code : letter(ch))
            patch.push_back({layout.offsets[patch.size()], code});
    // Any offsets left after the letters, such as the spare groups and the fixed blank positions,
    // are filled with BlankTile.
    while (patch.size() < layout.offsets.size())
        patch.push_back({layout.offsets[patch.size()], BlankTile});
    return patch;
}

QString nameSubject(EndzoneSide side) {
    return QLatin1String("The ") % sideName(side) % QLatin1String(" endzone name");
}

QString nameConfirmation(EndzoneSide side, const std::u32string& name) {
    // An empty name gets its own sentence, so the message never quotes an empty name.
    if (name.empty())
        return QLatin1String("No changes were made to the ") % sideName(side) %
               QLatin1String(" endzone.");
    return nameSubject(side) % QLatin1String(" has been changed to ") %
           QString::fromUcs4(name.data(), static_cast<qsizetype>(name.size())) % QLatin1Char('.');
}

/*
 * Turns typed text into bytes an end zone can draw: upperCaseName gives upper-case code points,
 * prepareName centres them into eight or nine positions, and namePatch maps each position to its
 * twelve glyph codes at the layout's offsets, then blanks the rest. The confirmation texts are
 * built separately from the patch.
 */
#include "game/endzone_name.h"

#include "base/upper_case.h"
#include "base/utf8.h"
#include "game/endzone_glyphs.h"

std::u32string upperCaseName(std::string_view text) {
    std::u32string name = utf8ToCodePoints(text);
    for (char32_t& ch : name)
        ch = upperCase(ch);
    return name;
}

std::u32string prepareName(const std::u32string& name) {
    // Parity picks the layout so the padding splits evenly: "BEARS" (5) gets nine positions with
    // two spaces on each side; "BEAR" (4) gets eight, also with two on each side.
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
    // Nine positions fill 108 offsets and leave the 14 fixed blanks; eight fill 96 and leave the
    // 12 bytes of spare groups 1 and 18 plus the 14 fixed blanks, so both layouts write 122 bytes.
    while (patch.size() < layout.offsets.size())
        patch.push_back({layout.offsets[patch.size()], BlankTile});
    return patch;
}

std::string nameSubject(EndzoneSide side) {
    return "The " + std::string(sideName(side)) + " endzone name";
}

std::string nameConfirmation(EndzoneSide side, const std::u32string& name) {
    if (name.empty())
        return "No changes were made to the " + std::string(sideName(side)) + " endzone.";
    return nameSubject(side) + " has been changed to " + codePointsToUtf8(name) + ".";
}

#pragma once

#include "rom_types.h"

#include <QString>

#include <array>
#include <string>
#include <utility>

// The longest name an end zone can show: nine big letters.
inline constexpr int kMaxNameLength = 9;

// A name as its characters (Unicode code points), each upper-cased on its own so that the
// length never changes.
std::u32string upperCaseName(const QString& text);

// The name centred with spaces into eight positions (even lengths) or nine (odd lengths).
// Takes one to nine characters.
std::u32string prepareName(const std::u32string& name);

// Each end zone's name area is 18 cell groups, six tiles each: two groups draw one letter.
inline constexpr int kGroupCount = 18;

// The pair of cell groups (first, second) that shows the character at position i (from 1) of a
// prepared name of 8 or 9 positions. Codes 1 to 6 of its glyph go into first, 7 to 12 into
// second. With eight positions, groups 1 and 18 show nothing.
std::pair<int, int> groupPair(EndzoneSide side, int positions, int i);

// The six file offsets of cell group k (1 to 18) of an end zone, in the order its six codes
// are written.
std::array<RomOffset, 6> cellGroupOffsets(EndzoneSide side, int k);

// Every byte that writes a prepared name into an end zone: the two cell groups of each
// position, the spare groups 1 and 18 when there are eight positions, and the end zone's
// fixed blank positions.
RomPatch namePatch(EndzoneSide side, const std::u32string& prepared);

// "The left endzone name has been changed to BEARS." or, for an empty name,
// "No changes were made to the left endzone."
QString nameConfirmation(EndzoneSide side, const std::u32string& name);

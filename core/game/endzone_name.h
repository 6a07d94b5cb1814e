#pragma once

#include "game/rom_layout.h"
#include "game/rom_types.h"

#include <string>
#include <string_view>

// A name (UTF-8) as its characters (Unicode code points), each upper-cased on its own so that
// the length never changes.
std::u32string upperCaseName(std::string_view text);

// The name centred with spaces into eight positions (even lengths) or nine (odd lengths).
// Takes one to nine characters.
std::u32string prepareName(const std::u32string& name);

// Every byte that writes a prepared name into an end zone: the two cell groups of each
// position, the spare groups 1 and 18 when there are eight positions, and the end zone's
// fixed blank positions.
RomPatch namePatch(EndzoneSide side, const std::u32string& prepared);

// The words every text about a change of the side's name begins with: "The left endzone name".
std::string nameSubject(EndzoneSide side);

// "The left endzone name has been changed to BEARS." or, for an empty name,
// "No changes were made to the left endzone."
std::string nameConfirmation(EndzoneSide side, const std::u32string& name);

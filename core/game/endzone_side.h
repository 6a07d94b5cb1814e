#pragma once

#include <array>
#include <optional>
#include <string_view>

// The two end zones of the field. Each has its own colour bytes, its own letter shapes
// (they face opposite ways) and its own name area in the ROM.
enum class EndzoneSide { Left, Right };

// What of an end zone a change set.
enum class EndzonePart { Name, Colour };

// Both sides, left first: the order of every list and every text that names both.
inline constexpr std::array<EndzoneSide, 2> kEndzoneSides{EndzoneSide::Left, EndzoneSide::Right};

// The side's word in every text of the program: "left" or "right".
std::string_view sideName(EndzoneSide side);

// The side that text names, as sideName spells it in any mix of upper and lower case.
std::optional<EndzoneSide> sideNamed(std::string_view text);

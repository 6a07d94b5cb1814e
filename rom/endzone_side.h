#pragma once

#include <QLatin1String>
#include <QString>

#include <array>
#include <optional>

// The two end zones of the field. Each has its own colour bytes, its own letter shapes
// (they face opposite ways) and its own name area in the ROM.
enum class EndzoneSide { Left, Right };

// What of an end zone a change set.
enum class EndzonePart { Name, Colour };

// Both sides, left first: the order of every list and every text that names both.
inline constexpr std::array<EndzoneSide, 2> kEndzoneSides{EndzoneSide::Left, EndzoneSide::Right};

// The side's word in every text of the program: "left" or "right".
QLatin1String sideName(EndzoneSide side);

// The side that text names, as sideName spells it in any mix of upper and lower case.
std::optional<EndzoneSide> sideNamed(const QString& text);

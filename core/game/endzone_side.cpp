/*
 * Gives each side its word and finds the side a typed word names, trying left before right.
 */
#include "game/endzone_side.h"

#include "base/word_match.h"

std::string_view sideName(EndzoneSide side) {
    return side == EndzoneSide::Left ? "left" : "right";
}

std::optional<EndzoneSide> sideNamed(std::string_view text) {
    for (const EndzoneSide side : kEndzoneSides)
        if (namesWord(text, sideName(side)))
            return side;
    return std::nullopt;
}

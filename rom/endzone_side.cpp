/*
 * Maps each end zone side to its word and back.
 */
#include "endzone_side.h"

QLatin1String sideName(EndzoneSide side) {
    return side == EndzoneSide::Left ? QLatin1String("left") : QLatin1String("right");
}

std::optional<EndzoneSide> sideNamed(const QString& text) {
    // "LEFT" or "Left" finds Left; any other text gives nullopt.
    for (const EndzoneSide side : kEndzoneSides)
        if (text.compare(sideName(side), Qt::CaseInsensitive) == 0)
            return side;
    return std::nullopt;
}

#pragma once

#include "game/endzone_side.h"
#include "game/rom_layout.h"

#include <array>
#include <optional>

// The spans of the ROM that QOB changes, each as the journal records it: a record covers one
// whole span, so that the records of a span follow on from each other (each one's before-bytes
// are the last one's after-bytes).
struct JournalSpan {
    int index = 0;
    RomSpan bytes;
    EndzonePart part = EndzonePart::Name;
    // The side a name span belongs to; the colour bytes hold both sides' colours.
    EndzoneSide side = EndzoneSide::Left;
};

// The colour bytes, then each side's name area, in the file's order.
inline constexpr int kJournalSpans = 3;
inline constexpr std::array<JournalSpan, kJournalSpans> kJournalSpanTable{{
    {0, colourSpan(), EndzonePart::Colour, EndzoneSide::Left},
    {1, nameSpan(EndzoneSide::Left), EndzonePart::Name, EndzoneSide::Left},
    {2, nameSpan(EndzoneSide::Right), EndzonePart::Name, EndzoneSide::Right},
}};

inline const JournalSpan& journalSpan(int index) {
    return kJournalSpanTable[static_cast<std::size_t>(index)];
}
// The span that holds the offset, or nullopt.
std::optional<int> journalSpanAt(RomOffset offset);
// The span an edit of this side and part writes.
int journalSpanOf(EndzoneSide side, EndzonePart part);

// The span's bytes in the end zones' bytes (kEndzonesSpan).
BytesView spanBytes(BytesView endzones, int span);

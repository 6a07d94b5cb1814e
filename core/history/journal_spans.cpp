/*
 * Maps ROM offsets and edits to journal span indices, and slices a span from the end-zone bytes,
 * using kJournalSpanTable.
 */
#include "history/journal_spans.h"

std::optional<int> journalSpanAt(RomOffset offset) {
    // Both bounds are inclusive.
    for (const JournalSpan& span : kJournalSpanTable)
        if (offset >= span.bytes.first && offset <= span.bytes.last)
            return span.index;
    return std::nullopt;
}

int journalSpanOf(EndzoneSide side, EndzonePart part) {
    // One colour span holds both sides' colours, so side is ignored.
    if (part == EndzonePart::Colour)
        return 0;
    return side == EndzoneSide::Left ? 1 : 2;
}

BytesView spanBytes(BytesView endzones, int span) {
    // Offsets count from kEndzonesSpan.first, so endzones must begin there.
    const RomSpan bytes = journalSpan(span).bytes;
    return endzones.substr(static_cast<std::size_t>(bytes.first - kEndzonesSpan.first),
                           static_cast<std::size_t>(bytes.length()));
}

#pragma once

#include "history/change_history.h"
#include "history/journal_log.h"

#include <array>
#include <memory>
#include <optional>
#include <unordered_map>

// What the journal's units and the ROM's end zones say together: what became of a change that
// was cut off, the history that the finished changes give, and what QOB last wrote to each
// span. docs/history-journal.md gives the rules.

// What the ROM's bytes say of an open unit: only an open unit is ever judged by them.
enum class UnitVerdict {
    Written,    // every span holds its after-bytes: the writes finished, the commit was lost
    NotWritten, // every span holds its before-bytes, or the unit was cut off before its writes
    CutOff,     // each span holds its before- or after-bytes or a mix, and not all alike
    NotOurs,    // a span holds something else: another program changed it since
};
UnitVerdict judgeUnit(const JournalUnit& unit, BytesView endzones);

// The history that the journal's finished changes give, one change at a time, oldest first.
class HistoryReplay {
public:
    explicit HistoryReplay(HistoryStart start = {});

    // Replaying the same journal read anew: the changes older already holds are taken over
    // where a unit turns out the same, rather than built again from its records.
    void reuseChangesOf(HistoryReplay&& older);

    // Adds a committed unit; the endzones are the ROM's bytes that its words read it against,
    // which the change keeps.
    void apply(const JournalUnit& unit, const std::shared_ptr<const Bytes>& endzones);
    // When the ROM is opened: a span that holds anything but what QOB last wrote there was
    // changed by another program since, and the history must start after the newest unit that
    // wrote it: where, or nullopt when no span was. Spans marked in skip (those of a change
    // cut off) are passed over.
    std::optional<HistoryStart>
    startAfterOtherPrograms(BytesView endzones,
                            const std::array<bool, kJournalSpans>& skip = {}) const;

    const History& history() const { return m_history; }
    // What QOB last wrote to the span, as far as the history tells: the bytes it should hold.
    const std::optional<Bytes>& lastWritten(int span) const {
        return m_spans[static_cast<std::size_t>(span)].bytes;
    }

private:
    struct SpanState {
        std::optional<Bytes> bytes; // its newest record's after-bytes
        EndzoneSide side = EndzoneSide::Left;
        EndzonePart part = EndzonePart::Name;
        std::uint64_t unit = 0; // the newest unit that wrote it
    };
    // The change a unit of kind Edit or Revert makes, or the same one taken over from m_known.
    HistoryChange changeOf(const JournalUnit& unit, const std::shared_ptr<const Bytes>& endzones);

    std::uint64_t m_start = 0;
    History m_history;
    std::unordered_map<std::uint64_t, HistoryChange> m_known; // see reuseChangesOf
    std::array<SpanState, kJournalSpans> m_spans;
};

// The words of a notice about a change cut off half written: its subject ("The left endzone
// name", "Revert to Original") and whether it is one span.
std::string cutOffSubject(const JournalUnit& unit);

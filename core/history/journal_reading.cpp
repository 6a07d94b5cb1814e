/*
 * Judges journal units against the ROM's current end-zone bytes and replays units into an undo and
 * redo history. judgeUnit says whether a unit's writes are all in, none in, partly in, or replaced
 * by something else. HistoryReplay takes units in journal order through apply, and tracks each
 * span's last written bytes so that a change made by another program cuts the history at that
 * point. It reuses change objects from an earlier replay through reuseChangesOf and changeOf, and
 * startAfterOtherPrograms compares the tracked bytes with the ROM as it is now.
 */
#include "history/journal_reading.h"

#include "base/text_fill.h"

#include <algorithm>

namespace {

// Whether every byte of now is the byte of before or of after at its place.
bool mixOf(BytesView now, BytesView before, BytesView after) {
    // Example: before is AB and after is CD. CB passes, as a write cut off part way would leave
    // it, but CE does not.
    if (now.size() != before.size() || now.size() != after.size())
        return false;
    for (std::size_t i = 0; i < now.size(); ++i)
        if (now[i] != before[i] && now[i] != after[i])
            return false;
    return true;
}

std::string limitText(EndzoneSide side, EndzonePart part) {
    return fillIn("%1 was changed by another program since QOB changed it; the history reaches "
                  "back only to then.",
                  {partSubject(side, part)});
}

int spanOf(const JournalEntry& record) {
    return *journalSpanAt(record.change.first);
}

} // namespace

// Example with two spans: both equal to their after-bytes gives Written, while one after and one
// before gives CutOff. A span matching neither, nor a mix of them, gives NotOurs at once. A span
// whose before and after are equal counts as both.
UnitVerdict judgeUnit(const JournalUnit& unit, BytesView endzones) {
    // A unit whose records were not all appended was cut off before its first ROM write.
    if (!unit.whole())
        return UnitVerdict::NotWritten;
    bool allAfter = true;
    bool allBefore = true;
    for (const JournalEntry& record : unit.spans) {
        const BytesView now = spanBytes(endzones, spanOf(record));
        const bool after = now == record.change.after;
        const bool before = now == record.change.before;
        if (!after && !before && !mixOf(now, record.change.before, record.change.after))
            return UnitVerdict::NotOurs;
        allAfter = allAfter && after;
        allBefore = allBefore && before;
    }
    if (allAfter)
        return UnitVerdict::Written;
    return allBefore ? UnitVerdict::NotWritten : UnitVerdict::CutOff;
}

HistoryReplay::HistoryReplay(HistoryStart start) : m_start(start.unit) {
    m_history.limit = std::move(start.limit);
}

// The older replay's changes are moved out and keyed by id; changeOf hands each one out at most
// once.
void HistoryReplay::reuseChangesOf(HistoryReplay&& older) {
    m_known.clear();
    for (HistoryChange& change : older.m_history.changes)
        m_known.emplace(change.id, std::move(change));
}

HistoryChange HistoryReplay::changeOf(const JournalUnit& unit,
                                      const std::shared_ptr<const Bytes>& endzones) {
    const JournalEntry& first = unit.spans.front();
    // A known change is reused only when its time, kind and every span's bytes still match the
    // unit; otherwise a new one is built.
    if (const auto known = m_known.find(unit.id); known != m_known.end()) {
        HistoryChange& change = known->second;
        const bool same = change.time == first.time &&
                          change.revert == (unit.kind() == EntryKind::Revert) &&
                          change.spans.size() == unit.spans.size() &&
                          std::equal(change.spans.begin(), change.spans.end(), unit.spans.begin(),
                                     [](const RomChange& span, const JournalEntry& record) {
                                         return span.first == record.change.first &&
                                                span.before == record.change.before &&
                                                span.after == record.change.after;
                                     });
        if (same) {
            HistoryChange reused = std::move(change);
            m_known.erase(known);
            reused.endzones = endzones;
            return reused;
        }
    }
    HistoryChange change{
        unit.id,        first.time, first.side, first.part, unit.kind() == EntryKind::Revert,
        first.frontEnd, {},         endzones};
    for (const JournalEntry& record : unit.spans)
        change.spans.push_back(record.change);
    return change;
}

void HistoryReplay::apply(const JournalUnit& unit, const std::shared_ptr<const Bytes>& endzones) {
    // The records of a span follow on from each other: one whose before-bytes are not the
    // last one's after-bytes was written over another program's change, and the history
    // starts again at it.
    for (const JournalEntry& record : unit.spans) {
        SpanState& span = m_spans[static_cast<std::size_t>(spanOf(record))];
        // Units before m_start still update the span bytes but cannot restart the history.
        if (span.bytes && *span.bytes != record.change.before && unit.id >= m_start) {
            m_start = unit.id;
            m_history.changes.clear();
            m_history.done = 0;
            m_history.limit = limitText(record.side, record.part);
        }
    }
    // Every span is checked before any is updated. Each span keeps the id of the unit that last
    // wrote it, for startAfterOtherPrograms.
    for (const JournalEntry& record : unit.spans)
        m_spans[static_cast<std::size_t>(spanOf(record))] = {record.change.after, record.side,
                                                             record.part, unit.id};
    if (unit.id < m_start)
        return;

    auto& changes = m_history.changes;
    std::size_t& done = m_history.done;
    const JournalEntry& first = unit.spans.front();
    const auto forget = [&] {
        // A step over a change no longer known (trimmed away): what came before it is gone.
        changes.clear();
        done = 0;
    };
    switch (unit.kind()) {
    case EntryKind::Edit:
    case EntryKind::Revert: {
        // Example: changes A, B, C with done 3. An Undo of C makes done 2, and then an Edit D cuts
        // C and gives A, B, D with done 3.
        changes.resize(done);
        changes.push_back(changeOf(unit, endzones));
        ++done;
        break;
    }
    case EntryKind::Undo:
        // An Undo must take back the change just before done, and a Redo the change at done;
        // anything else means the change lies outside the known history.
        if (done > 0 && changes[done - 1].id == first.target)
            --done;
        else
            forget();
        break;
    case EntryKind::Redo:
        if (done < changes.size() && changes[done].id == first.target)
            ++done;
        else
            forget();
        break;
    default: // a put-back of version 1: it moves no change
        break;
    }
}

// Any unskipped span whose ROM bytes differ from its last written bytes was changed by another
// program after that unit. The largest such unit plus 1 wins, and the result is nullopt when every
// span matches.
std::optional<HistoryStart>
HistoryReplay::startAfterOtherPrograms(BytesView endzones,
                                       const std::array<bool, kJournalSpans>& skip) const {
    std::optional<HistoryStart> start;
    for (int index = 0; index < kJournalSpans; ++index) {
        const SpanState& span = m_spans[static_cast<std::size_t>(index)];
        if (skip[static_cast<std::size_t>(index)] || !span.bytes ||
            spanBytes(endzones, index) == *span.bytes)
            continue;
        if (!start || span.unit + 1 > start->unit)
            start = HistoryStart{span.unit + 1, limitText(span.side, span.part)};
    }
    return start;
}

std::string cutOffSubject(const JournalUnit& unit) {
    // A Revert is described as several end zones even when it writes one span.
    if (unit.spans.size() > 1 || unit.kind() == EntryKind::Revert)
        return "A change to several end zones";
    return partSubject(unit.spans.front().side, unit.spans.front().part);
}

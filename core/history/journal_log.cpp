/*
 * Keeps the in-memory form of a ROM's change journal: its changes as units of span records, each
 * span's first-seen bytes, and the running sequence number. read decodes file bytes through
 * readEntry; version 2 records are checked by follows and taken in by add, while version 1 records
 * are gathered and regrouped by addVersion1. begin and end make the bytes of a new change and of
 * its Commit or Rollback, and update the same state as they do. tooMany and rewritten decide when
 * and how to trim into a fresh file, whose units adopt takes once it is written. Sequence numbers
 * keep growing across forgetUnits and adopt, so new ids do not repeat earlier ones.
 */
#include "history/journal_log.h"

#include "base/text_fill.h"

#include <algorithm>

namespace {

// Changes kept when the file is written anew, and how many more it may hold before it is.
constexpr std::size_t kKeptChanges = 1000;
// The extra 100 let about a hundred changes pile up past the 1,000 kept, so a journal over 1,000
// is not written anew after every single change.
constexpr std::size_t kTrimAt = kKeptChanges + 100;

// What a notice says of a file whose records are whole up to the count-th.
std::string damagedAfter(std::int64_t count) {
    if (count == 1)
        return "is damaged after 1 entry; QOB keeps it and leaves out the rest";
    return fillIn("is damaged after %1 entries; QOB keeps those and leaves out the rest",
                  {std::to_string(count)});
}

// Rolled-back units and version 1 Repair units count as no change: tooMany does not count them and
// rewritten drops them.
bool isChange(const JournalUnit& unit) {
    return unit.state != JournalUnit::State::RolledBack && unit.kind() != EntryKind::Repair;
}

} // namespace

const JournalUnit* JournalLog::openUnit() const {
    if (m_units.empty() || m_units.back().state != JournalUnit::State::Open)
        return nullptr;
    return &m_units.back();
}

std::optional<Bytes> JournalLog::original(int span) const {
    const auto& first = m_originals[static_cast<std::size_t>(span)];
    if (!first)
        return std::nullopt;
    return first->first;
}

// Unlike forgetUnits, this also restarts numbering from 1 and resets the count of records read.
void JournalLog::clear() {
    forgetUnits();
    m_lastSequence = 0;
    m_records = 0;
}

void JournalLog::forgetUnits() {
    m_units.clear();
    m_originals = {};
}

// Stops at the first record that fails, so the returned offset is where the good records end.
// m_records counts on from any earlier read, and the damage notice quotes that running count.
std::int64_t JournalLog::read(BytesView bytes, std::uint32_t version, std::string& damage) {
    const char* const at = bytes.data();
    const auto length = static_cast<std::int64_t>(bytes.size());
    std::int64_t offset = 0;
    std::vector<JournalEntry> older;
    if (version == 1)
        older.reserve(static_cast<std::size_t>(length / 64));
    while (offset < length) {
        std::int64_t size = 0;
        auto entry = readEntry(version, at + offset, length - offset, size);
        if (!entry) {
            // The change of an unfinished append was never made: nothing is lost, and the next
            // change writes the file anew without it.
            if (!unfinishedEntry(version, at + offset, length - offset))
                damage = damagedAfter(m_records);
            break;
        }
        // A version 2 record that decodes but breaks the unit order is damage, not a cut-off
        // append. For example, a third span record of a unit that declared 2 is treated this way.
        if (version != 1 && !follows(*entry)) {
            damage = damagedAfter(m_records);
            break;
        }
        offset += size;
        ++m_records;
        if (version != 1)
            add(std::move(*entry));
        else
            older.push_back(std::move(*entry));
    }
    // Version 1 records are grouped only once all are read, because a later record can show that
    // an earlier unit was never written.
    if (version == 1)
        addVersion1(older);
    return offset;
}

void JournalLog::addVersion1(const std::vector<JournalEntry>& entries) {
    // Version 1 knew no units: each change's records are found by their targets, and a record
    // whose before-bytes are its span's last record's before-bytes tells that that one never
    // reached the file. The newest unit could have been cut off: it is left open.
    std::array<const JournalEntry*, kJournalSpans> previous{};
    for (const JournalEntry& entry : entries) {
        m_lastSequence = std::max(m_lastSequence, entry.sequence);
        if (entry.kind == EntryKind::Original) {
            add(entry);
            continue;
        }
        const int span = *journalSpanAt(entry.change.first);
        const auto unitOf = [&](std::uint64_t sequence) -> JournalUnit* {
            // Newest first, by index, as every compiler of the project takes it.
            for (std::size_t i = m_units.size(); i-- > 0;)
                for (const JournalEntry& record : m_units[i].spans)
                    if (record.sequence == sequence)
                        return &m_units[i];
            return nullptr;
        };
        // Example: the span's last record went A to B, and this one starts from A again rather
        // than B. The ROM still held A, so the last record's unit never wrote. The second test
        // keeps a last record whose before and after are equal from being taken as unwritten.
        const JournalEntry* last = previous[static_cast<std::size_t>(span)];
        if (last && last->kind != EntryKind::Repair && entry.change.before == last->change.before &&
            entry.change.before != last->change.after)
            if (JournalUnit* unwritten = unitOf(last->sequence))
                unwritten->state = JournalUnit::State::RolledBack;
        if (entry.kind == EntryKind::Repair)
            if (JournalUnit* mended = unitOf(entry.target))
                mended->state = JournalUnit::State::RolledBack;
        previous[static_cast<std::size_t>(span)] = &entry;
        JournalUnit* newest = m_units.empty() ? nullptr : &m_units.back();
        // A record joins the newest unit only when it continues the same Undo, Redo or Revert:
        // same kind, same target, and a span that unit does not have yet. Edit and Repair always
        // start their own unit. So does a Revert whose target is itself, since that is a change's
        // first record.
        const bool joins =
            newest && entry.kind != EntryKind::Edit && entry.kind != EntryKind::Repair &&
            newest->kind() == entry.kind && newest->spans.front().target == entry.target &&
            (entry.kind != EntryKind::Revert || entry.target != entry.sequence) &&
            std::none_of(newest->spans.begin(), newest->spans.end(), [&](const JournalEntry& r) {
                return r.change.first == entry.change.first;
            });
        // Units start Committed because version 1 has no Commit records; only the checks above and
        // below change that.
        if (!joins)
            m_units.push_back({entry.sequence, JournalUnit::State::Committed, {}, 0});
        m_units.back().spans.push_back(entry);
        m_units.back().spans.back().unit = m_units.back().id;
    }
    if (!m_units.empty() && m_units.back().kind() != EntryKind::Repair &&
        m_units.back().state == JournalUnit::State::Committed)
        m_units.back().state = JournalUnit::State::Open;
}

// Example: the newest unit 40 declares 2 spans and holds 1. A record of unit 40 with unitSpans 2
// fits, but a third such record would not, and neither would a record of unit 39.
bool JournalLog::follows(const JournalEntry& entry) const {
    // A change's span records come together, as many as each of them says, and each change is
    // newer than the one before it; a Commit or Rollback ends a change already read.
    if (entry.kind == EntryKind::Original)
        return true;
    const JournalUnit* last = m_units.empty() ? nullptr : &m_units.back();
    // An end record only needs to name a unit already read; whether that unit is still open is not
    // checked.
    if (entry.kind == EntryKind::Commit || entry.kind == EntryKind::Rollback)
        return std::any_of(m_units.rbegin(), m_units.rend(), // the newest, nearly always
                           [&](const JournalUnit& unit) { return unit.id == entry.unit; });
    if (last && last->id == entry.unit)
        return last->spans.size() < last->declaredSpans && entry.unitSpans == last->declaredSpans;
    return !last || last->id < entry.unit;
}

// A unit is opened by the first span record carrying a new unit id, which also supplies
// declaredSpans; later records with that id are appended to it. Only the first Original seen for a
// span is kept.
void JournalLog::add(JournalEntry entry) {
    m_lastSequence = std::max(m_lastSequence, entry.sequence);
    switch (entry.kind) {
    case EntryKind::Original: {
        auto& first = m_originals[static_cast<std::size_t>(*journalSpanAt(entry.change.first))];
        if (!first)
            first = std::pair(std::move(entry.change.before), entry.unit);
        return;
    }
    case EntryKind::Commit:
    case EntryKind::Rollback:
        return finish(entry.unit, entry.kind);
    default:
        if (m_units.empty() || m_units.back().id != entry.unit)
            m_units.push_back({entry.unit, JournalUnit::State::Open, {}, entry.unitSpans});
        m_units.back().spans.push_back(std::move(entry));
    }
}

// Ends the newest unit with that id; if no unit has it, no state changes, but a Rollback still
// clears the Originals recorded under it.
void JournalLog::finish(std::uint64_t unit, EntryKind kind) {
    for (std::size_t i = m_units.size(); i-- > 0;)
        if (m_units[i].id == unit) {
            m_units[i].state = kind == EntryKind::Commit ? JournalUnit::State::Committed
                                                         : JournalUnit::State::RolledBack;
            break;
        }
    // What QOB first found in a span counts only once a change of it is in the ROM.
    if (kind == EntryKind::Rollback)
        for (auto& first : m_originals)
            if (first && first->second == unit)
                first.reset();
}

// Example: m_lastSequence is 41 and two spans are written, one of them never changed before. Its
// Original gets 42, the unit id is 43, the span records get 43 and 44, and m_lastSequence ends at
// 44.
std::uint64_t JournalLog::begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                                std::vector<SpanWrite> spans, std::int64_t time, Bytes& records) {
    std::uint64_t sequence = nextSequence();
    std::vector<JournalEntry> originals;
    for (const SpanWrite& span : spans)
        if (!m_originals[static_cast<std::size_t>(span.span)])
            originals.push_back({EntryKind::Original,
                                 sequence++,
                                 time,
                                 span.side,
                                 span.part,
                                 frontEnd,
                                 0,
                                 0,
                                 0,
                                 {journalSpan(span.span).bytes.first, span.before, {}}});
    const std::uint64_t id = sequence;
    JournalUnit unit{id, JournalUnit::State::Open, {}, static_cast<std::uint8_t>(spans.size())};
    for (SpanWrite& span : spans)
        unit.spans.push_back(
            {kind,
             sequence++,
             time,
             span.side,
             span.part,
             frontEnd,
             target,
             id,
             unit.declaredSpans,
             {journalSpan(span.span).bytes.first, std::move(span.before), std::move(span.after)}});
    // Originals go ahead of the span records and carry the unit's id, so a Rollback of this unit
    // drops them again (see finish).
    for (JournalEntry& record : originals) {
        record.unit = id;
        appendEntry(records, record);
        add(std::move(record));
    }
    for (const JournalEntry& record : unit.spans)
        appendEntry(records, record);
    // The unit goes in as Open directly, not through add; end later finishes it.
    m_units.push_back(std::move(unit));
    m_lastSequence = sequence - 1;
    return id;
}

// The unit is finished before its record is made; that record is numbered after every record so
// far and carries no span.
Bytes JournalLog::end(std::uint64_t unit, EntryKind kind, std::int64_t time) {
    finish(unit, kind);
    JournalEntry record;
    record.kind = kind;
    record.sequence = ++m_lastSequence;
    record.time = time;
    record.unit = unit;
    Bytes bytes;
    appendEntry(bytes, record);
    return bytes;
}

// This is true only with more than 1,100 units, more than 1,100 changes among them, and no change
// in progress.
bool JournalLog::tooMany() const {
    // Changes are counted only once there can be too many.
    return m_units.size() > kTrimAt && !openUnit() &&
           std::size_t(std::count_if(m_units.begin(), m_units.end(), isChange)) > kTrimAt;
}

// The walk goes from newest to oldest, so the first 1,000 changes met are the newest ones, and the
// first change met for a span is that span's newest.
Bytes JournalLog::rewritten(BytesView romPath, std::uint64_t generation,
                            std::vector<JournalUnit>& units) const {
    std::vector<bool> kept(m_units.size(), false);
    std::array<bool, kJournalSpans> spanSeen{};
    std::size_t changes = 0;
    for (std::size_t i = m_units.size(); i-- > 0;) {
        const JournalUnit& unit = m_units[i];
        if (!isChange(unit))
            continue;
        bool newestOfSpan = false;
        for (const JournalEntry& record : unit.spans)
            newestOfSpan =
                !std::exchange(
                    spanSeen[static_cast<std::size_t>(*journalSpanAt(record.change.first))],
                    true) ||
                newestOfSpan;
        kept[i] = ++changes <= kKeptChanges || newestOfSpan;
    }
    Bytes bytes = headerBytes(romPath, generation);
    // Originals come first, in span table order, numbered 0; follows accepts an Original anywhere.
    for (const JournalSpan& span : kJournalSpanTable) {
        const auto& first = m_originals[static_cast<std::size_t>(span.index)];
        if (first)
            appendEntry(bytes, {EntryKind::Original,
                                0,
                                0,
                                span.side,
                                span.part,
                                FrontEnd::Window,
                                0,
                                first->second,
                                0,
                                {span.bytes.first, first->first, {}}});
    }
    units.clear();
    for (std::size_t i = 0; i < m_units.size(); ++i) {
        if (!kept[i])
            continue;
        JournalUnit unit = m_units[i];
        // declaredSpans is set to the records actually held, so units read from version 1, which
        // declared 0, state their count and pass follows on the next read.
        unit.declaredSpans = static_cast<std::uint8_t>(unit.spans.size());
        for (JournalEntry& record : unit.spans) {
            record.unit = unit.id;
            record.unitSpans = unit.declaredSpans;
            appendEntry(bytes, record);
        }
        // Only Committed units get a Commit, which reuses the last span record's sequence and
        // time; an Open unit is written with no end record.
        if (unit.state == JournalUnit::State::Committed)
            appendEntry(bytes, {EntryKind::Commit,
                                unit.spans.back().sequence,
                                unit.spans.back().time,
                                EndzoneSide::Left,
                                EndzonePart::Name,
                                FrontEnd::Window,
                                0,
                                unit.id,
                                0,
                                {}});
        units.push_back(std::move(unit));
    }
    return bytes;
}

// Keeps the Originals and the sequence counter; the record count restarts at 0, since the new file
// was written rather than read.
void JournalLog::adopt(std::vector<JournalUnit> units) {
    m_units = std::move(units);
    m_records = 0;
}

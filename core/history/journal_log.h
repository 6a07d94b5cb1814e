#pragma once

#include "history/journal_format.h"
#include "history/journal_spans.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// One change as the journal records it: the records of every span it writes, and whether its
// ROM writes finished. docs/history-journal.md gives the rules.
struct JournalUnit {
    enum class State {
        Open,       // recorded, and the ROM's writes not known to have finished
        Committed,  // every write of it is on the disk
        RolledBack, // not in the ROM: never written, put back, or not QOB's to judge
    };
    std::uint64_t id = 0; // the sequence of its first record
    State state = State::Open;
    std::vector<JournalEntry> spans; // Edit, Undo, Redo, Revert (Repair: version 1 only)
    std::uint8_t declaredSpans = 0;  // how many span records it has; 0: not said (version 1)

    EntryKind kind() const { return spans.front().kind; }
    // Whether every span record it declares was read: one cut off before its ROM write was
    // never written.
    bool whole() const { return declaredSpans == 0 || spans.size() == declaredSpans; }
};

// A span as a change writes it: the whole span, its bytes before and after, and the side and
// part its record names.
struct SpanWrite {
    int span = 0;
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    Bytes before;
    Bytes after;
};

// What a ROM's journal says, record by record: its changes as units, and what QOB first found
// in each span. It reads the records a file holds and makes the records a change appends; where
// those bytes are kept is the caller's.
class JournalLog {
public:
    const std::vector<JournalUnit>& units() const { return m_units; }
    // The newest unit when it is open: the only one that can be.
    const JournalUnit* openUnit() const;
    // The bytes a span held before QOB first changed it, when the journal has them.
    std::optional<Bytes> original(int span) const;
    // The records read since the log was last cleared.
    std::int64_t records() const { return m_records; }

    // Forgets every record read or made.
    void clear();
    // Forgets the units and Originals (their file is gone) but goes on numbering records after
    // the last, so that no change made from now on takes the id of one known before.
    void forgetUnits();

    // Takes in the records of bytes, in the version's layout, up to the first that is not
    // whole or fails its checks. Returns how many bytes that was; damage receives, when a record
    // fails that is not an append cut off, what a notice says of the file ("is damaged after 3
    // entries; ...").
    std::int64_t read(BytesView bytes, std::uint32_t version, std::string& damage);

    // The records of a change of kind (Edit, Undo, Redo, Revert) as one unit, with an Original
    // of each span QOB never changed before, made at time (milliseconds since 1970, UTC) and
    // taken in as an open unit. Returns the unit's id; records receives the bytes to append.
    std::uint64_t begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                        std::vector<SpanWrite> spans, std::int64_t time, Bytes& records);
    // The record that ends the unit (Commit or Rollback), taken in.
    Bytes end(std::uint64_t unit, EntryKind kind, std::int64_t time);

    // Whether the journal holds so many changes that it should be written anew, trimmed.
    bool tooMany() const;
    // The whole file written anew: the header, every Original, and the changes kept (every
    // change but those rolled back, up to the newest 1,000, and each span's newest however
    // old). units receives the units that file holds, for adopt() once it is written.
    Bytes rewritten(BytesView romPath, std::uint64_t generation,
                    std::vector<JournalUnit>& units) const;
    void adopt(std::vector<JournalUnit> units);

private:
    // Whether a record of version 2 takes its place after those read: a span record of the
    // newest change (no more of them than it says) or of a newer one, or the end of a change.
    bool follows(const JournalEntry& entry) const;
    void add(JournalEntry entry);
    void addVersion1(const std::vector<JournalEntry>& entries);
    void finish(std::uint64_t unit, EntryKind kind);
    std::uint64_t nextSequence() const { return m_lastSequence + 1; }

    std::vector<JournalUnit> m_units;
    // Each span's Original record, and the unit that recorded it.
    std::array<std::optional<std::pair<Bytes, std::uint64_t>>, kJournalSpans> m_originals;
    std::uint64_t m_lastSequence = 0;
    std::int64_t m_records = 0;
};

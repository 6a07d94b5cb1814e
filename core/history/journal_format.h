#pragma once

#include "game/rom_types.h"
#include "history/change_history.h"

#include <cstdint>
#include <optional>
#include <string>

// The bytes of a journal file, record by record: docs/history-journal.md gives the layout and
// the rules it serves.

// What one record of a journal says.
enum class EntryKind : std::uint8_t {
    Original = 0, // a span's bytes before QOB first changed it (before only)
    Edit = 1,     // a name or colour written by an edit
    Undo = 2,     // a change taken back (target: the change)
    Redo = 3,     // a change made again (target: the change)
    Revert = 4,   // a span put back to its original
    Repair = 5,   // version 1 only: a half-written span put back (target: the record mended)
    Commit = 6,   // every ROM write of the unit is on the disk (no span)
    Rollback = 7, // the unit's spans hold what they held before it again (no span)
};

// One record: a span of the ROM and its bytes before and after one change, or the end of a
// unit (Commit, Rollback).
struct JournalEntry {
    EntryKind kind = EntryKind::Edit;
    std::uint64_t sequence = 0; // one more than the record before it
    std::int64_t time = 0;      // milliseconds since 1970, UTC
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    FrontEnd frontEnd = FrontEnd::Window;
    // Undo and Redo: the change they take back or make again. Version 1 also: Edit and Revert,
    // the change's first record; Repair, the record it mends.
    std::uint64_t target = 0;
    // The sequence of the unit's first record: every record of one change shares it.
    std::uint64_t unit = 0;
    // Span records: how many span records the unit has (0 in version 1).
    std::uint8_t unitSpans = 0;
    RomChange change; // Original: before only; Commit and Rollback: empty
};

inline constexpr std::uint32_t kJournalVersion = 2;

// The header of a journal: the version, the generation (new each time the file is written
// anew) and the ROM's canonical path, with its checksum.
struct JournalHeader {
    std::uint32_t version = kJournalVersion;
    std::uint64_t generation = 0;
    Bytes path; // UTF-8
    std::int64_t length = 0;
};
Bytes headerBytes(BytesView romPath, std::uint64_t generation);
// The bytes of the header's fixed start: enough to read the version and the generation.
inline constexpr std::int64_t kJournalFixedHeader = 12 + 4 + 8 + 4;
enum class HeaderRead { Whole, Short, NotAJournal, Damaged, Newer };
HeaderRead readHeader(const char* at, std::int64_t available, JournalHeader& header);
// What a whole journal's first bytes make of it for the ROM at romPath (or the key that stands
// for it): one to read on from header.length, one to start anew (not a journal, cut off in its
// first write, or another ROM's), or one a newer QOB wrote, to be left as it is. why is what a
// notice says of the file ("is damaged; QOB starts it anew"), empty when there is nothing to
// tell (an empty file).
struct JournalStart {
    enum class Kind { Read, StartAnew, Newer };
    Kind kind = Kind::Read;
    std::string why;
};
JournalStart journalStart(BytesView bytes, BytesView romPath, JournalHeader& header);

// The generation alone, from the header's fixed start.
std::uint64_t headerGeneration(const char* at);

void appendEntry(Bytes& out, const JournalEntry& entry);
// One record read from at, with at most available bytes there, in the version's layout;
// nullopt when they do not hold a whole record that passes its checksum and makes sense.
// length receives the record's size.
std::optional<JournalEntry> readEntry(std::uint32_t version, const char* at, std::int64_t available,
                                      std::int64_t& length);
// Whether the bytes at the file's end are the start of a record whose append was cut off:
// fewer than its length field, or than the plausible length it gives.
bool unfinishedEntry(std::uint32_t version, const char* at, std::int64_t available);

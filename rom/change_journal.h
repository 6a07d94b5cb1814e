#pragma once

#include "change_history.h"
#include "rom_layout.h"
#include "rom_types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

// What one entry of a journal records.
enum class EntryKind : std::uint8_t {
    Original = 0, // a span's bytes before QOB first changed it (before only)
    Edit = 1,     // a name or colour written by an edit
    Undo = 2,     // a change taken back (target: the change)
    Redo = 3,     // a change made again (target: the change)
    Revert = 4,   // a span put back to its original (target: the revert's first entry)
    Repair = 5,   // a half-written span put back on opening (target: the entry cut off)
};

// One entry: a span of the ROM and its bytes before and after one write. Every entry covers one
// whole span of the end zones (the colour bytes, or one side's name area), so that the entries
// of a span follow on from each other: each one's before-bytes are the last one's after-bytes.
struct JournalEntry {
    EntryKind kind = EntryKind::Edit;
    std::uint64_t sequence = 0; // one more than the entry before it
    qint64 time = 0;            // milliseconds since 1970, UTC
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    FrontEnd frontEnd = FrontEnd::Window;
    // Edit and Revert: the sequence of the change's first entry (its own for an edit). Undo and
    // Redo: the change they take back or make again. Repair: the entry it mends.
    std::uint64_t target = 0;
    RomChange change;
};

// The three spans an entry can cover, in the file's order: the colour bytes, then each side's
// name area.
inline constexpr int kJournalSpans = 3;
RomSpan journalSpan(int index);
// Which of them holds the offset, or nullopt.
std::optional<int> journalSpanAt(RomOffset offset);

// One ROM's journal: the file in the journal folder that records every change QOB writes to the
// ROM. The caller holds the ROM's lock (shared to read, exclusive to append) for every call, and
// the journal takes its own lock after it: the ROM first, then the journal, everywhere.
class ChangeJournal {
public:
    // The journal of the ROM at romPath (a canonical path), in the journal folder.
    explicit ChangeJournal(const std::filesystem::path& romPath);

    // The folder that holds the journals: a folder "QOB" in the user's data folder, or, where
    // the system honours a file named "portable" beside the program, a folder beside it.
    static std::filesystem::path folder();

    const std::filesystem::path& path() const { return m_path; }
    const std::vector<JournalEntry>& entries() const { return m_entries; }

    // Reads what the file holds beyond what was read before (all of it the first time, or
    // when it was rewritten since). Entries that fail their checksum, and all after them, are
    // left out; damage() then says so in one line, once.
    void refresh();
    // What was found wrong with the file since the last call, in one line, or empty.
    QString takeDamage();

    // The next entry's sequence number.
    std::uint64_t nextSequence() const;

    // Adds the entries (and, before the first entry of a span, an Original of it) and waits
    // until they are on the disk: one write and one sync, with the folder's sync when the file
    // is new. The entries are kept in memory even when the file cannot be written; the return
    // value is then the reason, naming the folder, and the file is not tried again.
    QString append(std::vector<JournalEntry> entries);

    // The bytes a span held before QOB first changed it, when the journal has them.
    std::optional<QByteArray> original(int span) const;

private:
    bool rewrite();

    std::filesystem::path m_romPath;
    std::filesystem::path m_path;
    std::vector<JournalEntry> m_entries;
    std::int64_t m_readSize = 0; // bytes of the file read and verified
    bool m_wholeFile = true;     // whether the file held nothing beyond m_readSize
    bool m_unwritable = false;   // the file could not be written: only memory is kept
    bool m_foreign = false;      // a newer QOB's journal: left as it is
    bool m_damageTold = false;   // the damage read last was told already
    QString m_damage;
};

#pragma once

#include "history/change_ports.h"
#include "history/journal_log.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class NativeFile;

// One ROM's journal: the file in the journal folder that records every change QOB writes to the
// ROM. The caller holds the ROM's lock (shared to read, exclusive to change) for every call, and
// the journal takes its own lock after it: the ROM first, then the journal, everywhere.
class ChangeJournal : public LoggedJournal {
public:
    // What the journal's file is to this program.
    enum class FileState {
        Absent,   // no file yet (or it was removed)
        InSync,   // read up to its end: changes are appended
        Damaged,  // read up to damage, or an older version: the next change writes it anew
        Unusable, // could not be opened, read, locked or written: memory only from now on
        Foreign,  // a newer QOB's: left as it is, memory only
    };

    // The journal of the ROM at romPath (a canonical path), in the journal folder.
    explicit ChangeJournal(const std::filesystem::path& romPath);
    ~ChangeJournal() override;

    // The folder that holds the journals: a folder "QOB" in the user's data folder, or, where
    // the system honours a file named "portable" beside the program, a folder beside it.
    static std::filesystem::path folder();

    const std::filesystem::path& path() const { return m_path; }
    // Counts the times units() was read anew rather than added to: what was made of them
    // before no longer holds.
    std::uint64_t epoch() const override { return m_epoch; }

    // Reads what the file holds beyond what was read before: all of it the first time, or when
    // it was written anew since (its generation tells). forChange: the file stays open and
    // locked exclusively until endChange(), for the change's records; a refresh forChange
    // while it is still open reads on through it.
    void refresh(bool forChange = false);
    void endChange();

    // What was found wrong with the file since the last call, in one line, or empty: damage,
    // or why its changes will not outlive the program (once).
    std::string takeDamage() override;
    std::string takeProblem() override;

    // Records, commits and rolls back as LoggedJournal does, each record appended and synced
    // before the call returns. A file that cannot be written costs only the history after the
    // program ends: the unit is kept in memory.

private:
    // Opens the file and takes its lock (exclusive forChange); false, with the state said,
    // when there is no file or it cannot be used.
    bool openLocked(std::unique_ptr<NativeFile>& file, bool forChange);
    void readWhole(NativeFile& file, std::int64_t size);
    void readRecords(BytesView bytes, std::uint32_t version);
    std::int64_t now() const override;
    void keep(const Bytes& records) override;
    bool appendBytes(const Bytes& bytes);
    bool writeAnew();
    void becomeUnusable(const std::string& why);
    void damaged(const std::string& why);
    Bytes romPathBytes() const;

    std::filesystem::path m_romPath;
    std::filesystem::path m_path;
    FileState m_state = FileState::Absent;
    std::unique_ptr<NativeFile> m_changing; // open and locked during a change
    std::uint64_t m_epoch = 0;
    std::int64_t m_readSize = 0; // bytes of the file read and verified
    std::uint64_t m_generation = 0;
    std::uint32_t m_version = kJournalVersion;
    bool m_damageTold = false;  // the damage read last was told already
    bool m_problemTold = false; // why the history will not outlive the program, told once
    std::string m_damage;
    std::string m_problem;
};

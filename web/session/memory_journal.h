#pragma once

#include "history/change_ports.h"
#include "history/journal_log.h"

#include <cstdint>
#include <string>

// A ROM's journal kept as one string of bytes, in the journal file's format, which the page
// stores whole in the browser's storage: read from what was stored before each step, and handed
// back, record by record, to be stored before the ROM is written.
class MemoryJournal : public LoggedJournal {
public:
    // key: what the stored journal's header names (it stands for the ROM's path); fileName: the
    // ROM's name as the notices quote it.
    MemoryJournal(std::string key, std::string fileName);

    // Reads what stored holds beyond what was read before: all of it the first time, or when it
    // was written anew since. Empty: there is none (or it was removed).
    void read(BytesView stored);
    // The journal as it is to be stored now.
    const Bytes& bytes() const { return m_bytes; }
    // The browser's storage could not keep it: why, for the notice (once).
    void cannotKeep(const std::string& why);

    std::uint64_t epoch() const override { return m_epoch; }
    std::string takeDamage() override;
    std::string takeProblem() override;

private:
    enum class State {
        Absent,  // nothing stored yet
        InSync,  // read to its end: changes are appended
        Damaged, // read up to damage, or an older version: the next change writes it anew
        Foreign, // a newer QOB's: left as it is, memory only
    };
    void readWhole(BytesView stored);
    std::int64_t now() const override;
    void keep(const Bytes& records) override;
    void damaged(const std::string& why);

    Bytes m_key;
    std::string m_fileName;
    State m_state = State::Absent;
    Bytes m_bytes; // header and every whole record read or made
    std::uint64_t m_epoch = 0;
    std::uint64_t m_generation = 0;
    std::uint32_t m_version = kJournalVersion;
    bool m_damageTold = false;
    bool m_problemTold = false;
    std::string m_damage;
    std::string m_problem;
};

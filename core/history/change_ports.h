#pragma once

#include "history/journal_log.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// What the history's steps need of the place a ROM is kept, for one change: its end zones'
// bytes, and a way to write spans of them.
class RomPort {
public:
    virtual ~RomPort() = default;
    // The end zones' bytes (kEndzonesSpan), as read and as written since.
    virtual const Bytes& endzones() const = 0;
    // Writes every change's after-bytes, all of them or none. Throws RomError when it cannot;
    // with fileUnsure() when the ROM may hold some of them.
    virtual void write(const std::vector<RomChange>& changes) = 0;
};

// What the history's steps need of the place a ROM's journal is kept: its records as units,
// and a way to append a change's records. A journal that cannot be kept says so through
// takeProblem(), and goes on in memory.
class JournalPort {
public:
    virtual ~JournalPort() = default;
    virtual const std::vector<JournalUnit>& units() const = 0;
    // Counts the times units() was read anew rather than added to.
    virtual std::uint64_t epoch() const = 0;
    // The newest unit when it is open: the only one that can be.
    virtual const JournalUnit* openUnit() const = 0;
    // The bytes a span held before QOB first changed it, when the journal has them.
    virtual std::optional<Bytes> original(int span) const = 0;

    // Records a change (Edit, Undo, Redo, Revert) as one unit, kept before it returns; returns
    // its id. Then the unit's ROM writes are all kept (commit), or none of them is (rollback).
    virtual std::uint64_t begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                                std::vector<SpanWrite> spans) = 0;
    virtual void commit(std::uint64_t unit) = 0;
    virtual void rollback(std::uint64_t unit) = 0;

    // What was found wrong with the journal since the last call, in one line, or empty: damage
    // (a whole sentence), or why its changes will not outlive the program (once; a clause).
    virtual std::string takeDamage() = 0;
    virtual std::string takeProblem() = 0;
};

// A JournalPort over a JournalLog: each change's records made with the time now() gives, taken
// in, and handed to keep() to be kept wherever the journal lives (a file, the browser's
// storage), before the call returns.
class LoggedJournal : public JournalPort {
public:
    const std::vector<JournalUnit>& units() const override { return m_log.units(); }
    const JournalUnit* openUnit() const override { return m_log.openUnit(); }
    std::optional<Bytes> original(int span) const override { return m_log.original(span); }

    std::uint64_t begin(EntryKind kind, FrontEnd frontEnd, std::uint64_t target,
                        std::vector<SpanWrite> spans) override {
        Bytes records;
        const std::uint64_t id =
            m_log.begin(kind, frontEnd, target, std::move(spans), now(), records);
        keep(records);
        return id;
    }
    void commit(std::uint64_t unit) override { keep(m_log.end(unit, EntryKind::Commit, now())); }
    void rollback(std::uint64_t unit) override {
        keep(m_log.end(unit, EntryKind::Rollback, now()));
    }

protected:
    // Now, as the records give times: milliseconds since 1970, UTC.
    virtual std::int64_t now() const = 0;
    // Keeps records the log has taken in, or the whole journal written anew from the log.
    virtual void keep(const Bytes& records) = 0;

    JournalLog m_log;
};

#pragma once

#include "history/journal_log.h"

#include <cstdint>
#include <optional>
#include <string>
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

#pragma once

#include "change_history.h"
#include "change_journal.h"

#include <array>
#include <optional>
#include <vector>

// What a journal's entries and the ROM's end zones say together: which entries reached the
// file, the history they give, and what QOB last wrote to each span.
//
// The outcome of each entry is read from the ROM itself. The entries of a span follow on from
// each other, so an entry whose before-bytes are not the last one's after-bytes tells that the
// last one never reached the file (when they are that one's before-bytes too) or that another
// program changed the span in between (otherwise: the history then starts at it). The newest
// entry of a span is judged by what the span holds now: its after-bytes (written), its
// before-bytes (never written), a mix of the two (cut off half written: torn), or anything else
// (another program's work since: the history then starts after it).
struct JournalReading {
    History history;
    // What QOB last wrote to each span, as far as the journal tells: the bytes it should hold.
    std::array<std::optional<QByteArray>, kJournalSpans> lastWritten;
    // Newest entries cut off half written, and the bytes that put each span back.
    struct Torn {
        JournalEntry entry;
        QByteArray repair;
    };
    std::vector<Torn> torn;
    // The number of the first entry the history may hold.
    std::uint64_t start = 0;
};

// When a ROM is opened (open is nullptr), the history starts after the newest entry of a span
// that another program has changed since. While it stays open (open is the reading then), the
// history starts where it started then, and another program's later change stays in it: a step
// over it is refused.
JournalReading readJournal(const std::vector<JournalEntry>& entries, const QByteArray& endzones,
                           const JournalReading* open = nullptr);

// The span's bytes in the end zones' bytes.
QByteArray spanBytes(const QByteArray& endzones, int span);

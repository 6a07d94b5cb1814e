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
};

// sinceOthers: the history starts after the newest entry of a span that another program has
// changed since (when a ROM is opened). Without it (while the ROM stays open), such changes stay
// in the history, and a step over them is refused.
JournalReading readJournal(const std::vector<JournalEntry>& entries, const QByteArray& endzones,
                           bool sinceOthers = true);

// The span's bytes in the end zones' bytes.
QByteArray spanBytes(const QByteArray& endzones, int span);

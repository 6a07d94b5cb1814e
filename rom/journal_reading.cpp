#include "journal_reading.h"

#include <QDateTime>

#include <algorithm>
#include <set>

namespace {

// Whether every byte of now is the byte of before or of after at its place.
bool mixOf(const QByteArray& now, const QByteArray& before, const QByteArray& after) {
    if (now.size() != before.size() || now.size() != after.size())
        return false;
    for (qsizetype i = 0; i < now.size(); ++i)
        if (now[i] != before[i] && now[i] != after[i])
            return false;
    return true;
}

QString spanSubject(const JournalEntry& entry) {
    return partSubject(entry.side, entry.part);
}

} // namespace

QByteArray spanBytes(const QByteArray& endzones, int span) {
    const RomSpan bytes = journalSpan(span);
    return endzones.mid(bytes.first - kEndzonesSpan.first, bytes.length());
}

JournalReading readJournal(const std::vector<JournalEntry>& entries, const QByteArray& endzones,
                           const JournalReading* open) {
    JournalReading reading;
    std::set<std::uint64_t> unwritten; // entries that never reached the file, or were put back
    // The history starts at the entry with this number.
    std::uint64_t start = open ? open->start : 0;
    QString limit = open ? open->history.limit : QString();
    QString notWritten; // a span that holds what it held before its newest entry

    // Each entry's span, found once: the spans are read one after the other.
    std::vector<std::optional<int>> entrySpans;
    entrySpans.reserve(entries.size());
    for (const JournalEntry& entry : entries)
        entrySpans.push_back(journalSpanAt(entry.change.first));

    for (int span = 0; span < kJournalSpans; ++span) {
        const JournalEntry* last = nullptr; // the newest entry of the span that reached it
        std::optional<QByteArray> expected;
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const JournalEntry& entry = entries[i];
            if (entry.kind == EntryKind::Original || entrySpans[i] != span)
                continue;
            if (entry.kind == EntryKind::Repair) {
                unwritten.insert(entry.target);
            } else if (expected && entry.change.before != *expected) {
                if (last && entry.change.before == last->change.before &&
                    last->kind != EntryKind::Repair) {
                    unwritten.insert(last->sequence);
                } else {
                    start = std::max(start, entry.sequence);
                    limit = spanSubject(entry);
                }
            }
            expected = entry.change.after;
            last = &entry;
        }
        if (!last)
            continue;
        const QByteArray now = spanBytes(endzones, span);
        const QByteArray& before = last->change.before;
        const QByteArray& after = last->change.after;
        // A repair puts back the before-bytes of the entry it mends: its own after-bytes.
        const QByteArray& repair = last->kind == EntryKind::Repair ? after : before;
        if (now == after) {
            reading.lastWritten[span] = after;
        } else if (now == before && last->kind != EntryKind::Repair) {
            // Cut off before its write, or the file was put back since (a fresh copy of it).
            unwritten.insert(last->sequence);
            reading.lastWritten[span] = before;
            notWritten = spanSubject(*last);
        } else if (mixOf(now, before, after)) {
            reading.torn.push_back({*last, repair});
            unwritten.insert(last->kind == EntryKind::Repair ? last->target : last->sequence);
            reading.lastWritten[span] = now;
        } else if (!open) {
            start = std::max(start, last->sequence + 1);
            limit = spanSubject(*last);
        }
    }

    // The changes, each as the Edit menu steps over it.
    History& history = reading.history;
    auto& changes = history.changes;
    const auto clear = [&] {
        changes.clear();
        history.done = 0;
    };
    for (const JournalEntry& entry : entries) {
        if (entry.sequence < start || unwritten.contains(entry.sequence) ||
            entry.kind == EntryKind::Original || entry.kind == EntryKind::Repair ||
            unwritten.contains(entry.target))
            continue;
        const bool newest = history.done > 0 && changes[history.done - 1].id == entry.target;
        const bool next = history.done < changes.size() && changes[history.done].id == entry.target;
        switch (entry.kind) {
        case EntryKind::Edit:
        case EntryKind::Revert:
            if (entry.target != entry.sequence) {
                // A revert's further spans belong to the change its first one began.
                if (newest)
                    changes[history.done - 1].spans.push_back(entry.change);
                break;
            }
            changes.resize(history.done);
            changes.push_back({entry.sequence,
                               QDateTime::fromMSecsSinceEpoch(entry.time, Qt::UTC),
                               entry.side,
                               entry.part,
                               entry.kind == EntryKind::Revert,
                               entry.frontEnd,
                               {entry.change},
                               endzones});
            ++history.done;
            break;
        case EntryKind::Undo:
            if (newest)
                --history.done;
            else if (!next) // not a further span of the undo before: a change no longer known
                clear();
            break;
        case EntryKind::Redo:
            if (next)
                ++history.done;
            else if (!newest)
                clear();
            break;
        default:
            break;
        }
    }
    if (!notWritten.isEmpty())
        history.limit = QStringLiteral("%1 holds what it held before QOB last changed it: that "
                                       "change is not in the file.")
                            .arg(notWritten);
    reading.start = start;
    if (!limit.isEmpty() && limit == (open ? open->history.limit : QString()))
        history.limit = limit;
    else if (start > 0)
        history.limit = QStringLiteral("%1 was changed by another program since QOB changed it; "
                                       "the history reaches back only to then.")
                            .arg(limit);
    return reading;
}

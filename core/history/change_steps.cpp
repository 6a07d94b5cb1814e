/*
 * ChangeSteps turns each edit, undo, redo and revert into one journal unit. It records the unit
 * through the JournalPort, writes the ROM through the RomPort, then commits, so a step stopped
 * between write and commit leaves an open unit that prepare later judges. A HistoryReplay fed by
 * catchUp with committed units, in journal order, builds the History that history() and offered()
 * read. m_endzones holds the bytes every comparison is made against and is replaced after each
 * write. Notices pile up in m_notices until takeNotices hands them out once.
 */
#include "history/change_steps.h"

#include "base/rom_error.h"
#include "base/text_fill.h"
#include "game/endzone_name.h"
#include "game/rom_layout.h"
#include "history/journal_reading.h"
#include "history/journal_spans.h"

#include <algorithm>
#include <array>
#include <utility>

// m_epoch starts at the journal's current epoch, so the first catchUp only adds units rather than
// rebuilding the replay.
ChangeSteps::ChangeSteps(FrontEnd frontEnd, JournalPort& journal, std::string fileName,
                         bool readOnly)
    : m_frontEnd(frontEnd), m_journal(journal), m_fileName(std::move(fileName)),
      m_readOnly(readOnly), m_replay(std::make_unique<HistoryReplay>()), m_epoch(journal.epoch()) {}

ChangeSteps::~ChangeSteps() = default;

void ChangeSteps::setEndzones(const Bytes& endzones) {
    // A new buffer each time: changes that already hold the old pointer keep the bytes they were
    // replayed against.
    m_endzones = std::make_shared<const Bytes>(endzones);
}

void ChangeSteps::forgetHistory() {
    *m_replay = HistoryReplay();
    m_shown.reset();
}

const History& ChangeSteps::history() const {
    return m_shown ? *m_shown : m_replay->history();
}

// Units are taken in strictly in order, and the loop stops at the first open one, so nothing after
// an unsettled unit is replayed. Rolled-back units are counted in m_applied but never applied.
void ChangeSteps::catchUp() {
    if (m_journal.epoch() != m_epoch) {
        // The journal was read anew: its units are not the ones replayed (but mostly the same).
        HistoryReplay replay(m_start);
        replay.reuseChangesOf(std::move(*m_replay));
        *m_replay = std::move(replay);
        // Back to the first unit, because the units were read anew and every one must be replayed
        // into the new replay.
        m_applied = 0;
        m_epoch = m_journal.epoch();
    }
    const std::vector<JournalUnit>& units = m_journal.units();
    for (; m_applied < units.size() && units[m_applied].state != JournalUnit::State::Open;
         ++m_applied)
        if (units[m_applied].state == JournalUnit::State::Committed)
            m_replay->apply(units[m_applied], m_endzones);
}

void ChangeSteps::showHistory(bool opening) {
    takeJournalNotices();
    catchUp();

    const JournalUnit* open = m_journal.openUnit();
    std::optional<UnitVerdict> verdict;
    // Marks the spans the open unit touches, indexed by journal span, for startAfterOtherPrograms.
    std::array<bool, kJournalSpans> cutOff{};
    if (open) {
        verdict = judgeUnit(*open, endzones());
        for (const JournalEntry& record : open->spans)
            cutOff[static_cast<std::size_t>(*journalSpanAt(record.change.first))] = true;
    }
    if (opening) {
        if (auto start = m_replay->startAfterOtherPrograms(endzones(), cutOff)) {
            // From now on, for as long as the ROM stays open.
            m_start = std::move(*start);
            // One past the journal's epoch, so the catchUp below sees a mismatch and rebuilds the
            // replay from the new m_start.
            m_epoch = m_journal.epoch() + 1;
            catchUp();
        }
    }
    m_shown.reset();
    // The written-but-uncommitted unit is applied to a copy only; m_replay keeps committed units,
    // so the unit is not applied twice once its commit arrives.
    if (verdict == UnitVerdict::Written) {
        // Its writes finished; only its commit is missing until the next change writes it.
        HistoryReplay withIt = *m_replay;
        withIt.apply(*open, m_endzones);
        m_shown = withIt.history();
    }
    // Only a read-only opening gets this notice; a writable one settles the unit in prepare.
    if (opening && verdict == UnitVerdict::CutOff && m_readOnly)
        m_notices.push_back(fillIn("%1 of \"%2\" was left half written when QOB was stopped; "
                                   "opening the rom in QOB, or its next change, puts back what "
                                   "it held before.",
                                   {cutOffSubject(*open), m_fileName}));
}

void ChangeSteps::prepare(RomPort& rom) {
    takeJournalNotices();
    if (const JournalUnit* open = m_journal.openUnit()) {
        // A copy, so the unit's spans stay readable while commit or rollback changes the journal.
        const JournalUnit unit = *open;
        switch (judgeUnit(unit, rom.endzones())) {
        case UnitVerdict::Written:
            m_journal.commit(unit.id);
            break;
        case UnitVerdict::NotWritten:
        case UnitVerdict::NotOurs:
            m_journal.rollback(unit.id);
            break;
        case UnitVerdict::CutOff: {
            // Every span back to what it held before, all of them or none.
            std::vector<RomChange> back;
            for (const JournalEntry& record : unit.spans) {
                const BytesView now =
                    spanBytes(rom.endzones(), *journalSpanAt(record.change.first));
                // Spans already holding their before-bytes are left out of the write.
                if (now != record.change.before)
                    back.push_back({record.change.first, Bytes(now), record.change.before});
            }
            // When this throws, the unit stays open and no notice is added; the exception goes on
            // to the caller.
            rom.write(back);
            m_journal.rollback(unit.id);
            m_notices.push_back(fillIn("%1 of \"%2\" was left half written when QOB was "
                                       "stopped; QOB has put back what it held before.",
                                       {cutOffSubject(unit), m_fileName}));
            break;
        }
        }
        takeJournalNotices();
    }
    // Re-read after settling, so the step compares against what the ROM holds now.
    setEndzones(rom.endzones());
    showHistory(false);
}

void ChangeSteps::cutOffNotSettled(const std::string& why) {
    const JournalUnit* open = m_journal.openUnit();
    // No notice unless the open unit is still judged CutOff against the last known end zones.
    if (open && judgeUnit(*open, endzones()) == UnitVerdict::CutOff)
        m_notices.push_back(fillIn("%1 of \"%2\" was left half written when QOB was stopped; "
                                   "QOB could not put back what it held before: %3",
                                   {cutOffSubject(*open), m_fileName, why}));
}

std::uint64_t ChangeSteps::writeChange(RomPort& rom, EntryKind kind, std::uint64_t target,
                                       std::vector<SpanWrite> spans,
                                       const std::vector<RomChange>& writes) {
    // The unit is recorded before any ROM byte changes, so a write that stops halfway leaves an
    // open unit to judge.
    const std::uint64_t id = m_journal.begin(kind, m_frontEnd, target, std::move(spans));
    takeJournalNotices();
    try {
        rom.write(writes);
    } catch (const RomError& error) {
        // The ROM is as it was, and the journal says so; or it may hold a mix, and the journal
        // leaves the change open for the next open to judge.
        if (!error.fileUnsure())
            m_journal.rollback(id);
        takeJournalNotices();
        throw;
    }
    m_journal.commit(id);
    takeJournalNotices();
    // Refreshed after the commit, so offered() and the next step see this change.
    setEndzones(rom.endzones());
    showHistory(false);
    return id;
}

void ChangeSteps::takeJournalNotices() {
    if (std::string damage = m_journal.takeDamage(); !damage.empty())
        m_notices.push_back(std::move(damage));
    // Damage is already a whole sentence; a problem is a clause and is wrapped in one.
    if (const std::string problem = m_journal.takeProblem(); !problem.empty())
        m_notices.push_back(fillIn("Changes to \"%1\" cannot be undone after QOB closes: %2.",
                                   {m_fileName, problem}));
}

std::vector<std::string> ChangeSteps::takeNotices() {
    return std::exchange(m_notices, {});
}

std::optional<RomChange> ChangeSteps::edit(RomPort& rom, const RomEdit& edit, EndzoneSide side,
                                           EndzonePart part) {
    // The record covers the whole span; the ROM's write, the bytes the patch touches.
    const int span = journalSpanOf(side, part);
    const RomOffset spanFirst = journalSpan(span).bytes.first;
    Bytes before(spanBytes(endzones(), span));
    Bytes after = before;
    RomOffset first = edit.patch.front().offset;
    RomOffset last = first;
    for (const BytePatch& byte : edit.patch) {
        after[static_cast<std::size_t>(byte.offset - spanFirst)] = static_cast<char>(byte.value);
        first = std::min(first, byte.offset);
        last = std::max(last, byte.offset);
    }
    // For instance a patch that only writes back the bytes already there.
    if (after == before)
        return std::nullopt; // nothing to write, nor to record
    const auto at = static_cast<std::size_t>(first - spanFirst);
    const auto length = static_cast<std::size_t>(last - first + 1);
    RomChange written{first, before.substr(at, length), after.substr(at, length)};
    std::vector<SpanWrite> spans;
    spans.push_back({span, side, part, std::move(before), std::move(after)});
    writeChange(rom, EntryKind::Edit, 0, std::move(spans), {written});
    return written;
}

std::optional<HistoryChange> ChangeSteps::offered(bool undo) const {
    const History& now = history();
    if (undo ? !now.canUndo() : !now.canRedo())
        return std::nullopt;
    // Undo offers the newest done change, changes[done - 1]; Redo the first one taken back,
    // changes[done].
    return now.changes[undo ? now.done - 1 : now.done];
}

StepOutcome ChangeSteps::step(RomPort& rom, bool undo, const std::optional<HistoryChange>& before) {
    const std::optional<HistoryChange> now = offered(undo);
    if (!now) {
        // Gone from the history read anew: another program changed its span since.
        if (before)
            return {false, stepRefusal(*before, undo)};
        return {false, undo ? "There is nothing to undo." : "There is nothing to redo."};
    }
    // A different id means the journal's news brought another newest change than the one the user
    // chose.
    if (!before || before->id != now->id)
        return {false, fillIn("Another copy of QOB has changed \"%1\" since; nothing was %2. The "
                              "Edit menu now names its newest change.",
                              {m_fileName, undo ? "undone" : "redone"})};
    const HistoryChange& change = *now;
    // Every span must hold what the history left there.
    std::vector<SpanWrite> spans;
    std::vector<RomChange> writes;
    // All spans are checked before any is written; one span that differs refuses the whole step,
    // with nothing recorded.
    for (const RomChange& span : change.spans) {
        const int index = *journalSpanAt(span.first);
        const Bytes& from = undo ? span.after : span.before;
        const Bytes& to = undo ? span.before : span.after;
        if (spanBytes(endzones(), index) != from)
            return {false, stepRefusal(change, undo)};
        const JournalSpan& where = journalSpan(index);
        // A revert covers several spans, so each span's side and part come from the span table
        // rather than from the change.
        spans.push_back({index, change.revert ? where.side : change.side,
                         change.revert ? where.part : change.part, from, to});
        writes.push_back({span.first, from, to});
    }
    writeChange(rom, undo ? EntryKind::Undo : EntryKind::Redo, change.id, std::move(spans), writes);
    return {true, stepConfirmation(change, undo)};
}

StepOutcome ChangeSteps::revertToOriginal(RomPort& rom) {
    std::vector<std::string> skipped;
    std::vector<SpanWrite> spans;
    std::vector<RomChange> writes;
    // Whether the journal held an original for any span, which picks between the two "nothing"
    // texts.
    bool known = false;
    for (const JournalSpan& where : kJournalSpanTable) {
        const std::optional<Bytes> original = m_journal.original(where.index);
        if (!original)
            continue;
        known = true;
        const BytesView now = spanBytes(endzones(), where.index);
        if (now == *original)
            continue;
        const auto& last = m_replay->lastWritten(where.index);
        // Only a span still holding what QOB last wrote there is put back; any other content is
        // left alone and explained in its own sentence.
        if (!last || now != *last) {
            skipped.push_back(where.part == EndzonePart::Colour
                                  ? std::string("The endzone colors have been changed by another "
                                                "program since and were left as they are.")
                                  : fillIn("%1 has been changed by another program since and was "
                                           "left as it is.",
                                           {nameSubject(where.side)}));
            continue;
        }
        spans.push_back({where.index, where.side, where.part, Bytes(now), *original});
        writes.push_back({where.bytes.first, Bytes(now), *original});
    }
    const std::uint64_t id =
        spans.empty() ? 0 : writeChange(rom, EntryKind::Revert, 0, std::move(spans), writes);
    if (id == 0 && skipped.empty())
        return {false, fillIn(known ? "The end zones of \"%1\" are as QOB first found them; "
                                      "nothing was written."
                                    : "QOB has not changed the end zones of \"%1\"; there is "
                                      "nothing to revert.",
                              {m_fileName})};
    std::vector<std::string> parts;
    if (id != 0) {
        std::vector<std::string> restored;
        const History& now = history();
        // Words are added only when the newest done change is this revert, e.g. "the left endzone
        // name is BEARS again".
        if (now.canUndo() && now.changes[now.done - 1].id == id)
            for (const ChangeWords& words : changeWords(now.changes[now.done - 1]))
                restored.push_back(fillIn("the %1 is %2 again", {words.subject, words.after}));
        parts.push_back(fillIn("The end zones of \"%1\" are as QOB first found them%2%3.",
                               {m_fileName, restored.empty() ? "" : ": ", joined(restored, ", ")}));
    }
    parts.insert(parts.end(), skipped.begin(), skipped.end());
    // The revert sentence comes first, then every skipped span's sentence; written is true only
    // when a unit was written.
    return {id != 0, joined(parts, " ")};
}

#include "editor/rom_editor.h"

#include "base/rom_error.h"
#include "base/shown_text.h"
#include "base/text_fill.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "game/endzone_reader.h"
#include "game/rom_image.h"
#include "game/rom_layout.h"
#include "history/journal_reading.h"
#include "history/journal_spans.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "storage/change_journal.h"
#include "storage/patch_file.h"
#include "storage/path_text.h"
#include "storage/rom_file.h"

#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A refused name is quoted up to this many characters: enough to recognise it, while a text
// pasted by mistake (a whole page) cannot make the message run off the screen.
constexpr int kQuotedNameLength = 20;

} // namespace

// One change step: the ROM opened and locked for writing, the journal's news read under its
// own exclusive lock, and a change cut off before settled, before the step writes anything.
class RomEditor::ChangeStep {
public:
    explicit ChangeStep(RomEditor& editor) : m_editor(editor), m_rom(editor.lockForChange()) {
        editor.m_journal->refresh(true);
        editor.takeJournalNotices();
        try {
            editor.settleCutOffChange(*m_rom);
        } catch (...) {
            editor.m_journal->endChange();
            throw;
        }
        editor.m_endzones = std::make_shared<const Bytes>(m_rom->endzones());
        editor.showHistory(false);
    }
    ~ChangeStep() { m_editor.m_journal->endChange(); }
    ChangeStep(const ChangeStep&) = delete;
    ChangeStep& operator=(const ChangeStep&) = delete;

    LockedRom& rom() { return *m_rom; }

private:
    RomEditor& m_editor;
    std::unique_ptr<LockedRom> m_rom;
};

RomEditor::RomEditor(FrontEnd frontEnd)
    : m_frontEnd(frontEnd), m_replay(std::make_unique<HistoryReplay>()) {}

RomEditor::~RomEditor() = default;
RomEditor::RomEditor(RomEditor&&) noexcept = default;
RomEditor& RomEditor::operator=(RomEditor&&) noexcept = default;

std::vector<std::string> RomEditor::acceptRom(const std::filesystem::path& path, OpenFor purpose) {
    return accept(path, purpose, nullptr);
}

std::vector<std::string> RomEditor::accept(const std::filesystem::path& path, OpenFor purpose,
                                           CheckedRom* rom) {
    m_romPath = path;
    m_purpose = purpose;
    const QString canonical = QFileInfo(path).canonicalFilePath();
    m_journal = std::make_unique<ChangeJournal>(
        canonical.isEmpty() ? path : std::filesystem::path(canonical.toStdU16String()));
    m_notices.clear();
    m_start = {};
    *m_replay = HistoryReplay();
    m_applied = 0;
    m_epoch = m_journal->epoch();
    m_shown.reset();
    m_held.reset();
    m_image.reset();
    m_endzones.reset();
    // A ROM without a journal has no history to read: accepting it without the file its check
    // opened touches only the path.
    std::error_code noJournal;
    const bool journal = std::filesystem::exists(m_journal->path(), noJournal);
    if (!rom && !journal)
        return {};
    try {
        // The end zones, through the file the check opened. A command that came for one
        // change keeps it, locked for writing, for that change (a file it cannot write is only
        // read here: the change says why it cannot be made); one that came to read takes every
        // byte now, under the same lock, which goes with the file.
        const bool keep = purpose == OpenFor::OneChange && rom && rom->writable();
        const auto how = keep ? LockedRom::Purpose::Change : LockedRom::Purpose::Read;
        auto locked = rom ? rom->lock(how) : std::make_unique<LockedRom>(path, how);
        m_endzones = std::make_shared<const Bytes>(locked->endzones());
        if (purpose == OpenFor::Reading)
            readImage(*locked);
        if (keep)
            m_held = std::move(locked);
        locked.reset();
        if (!journal)
            return {};
        look();
        if (purpose != OpenFor::Reading && m_journal->openUnit()) {
            try {
                const ChangeStep settled(*this);
            } catch (const RomError& error) {
                // A ROM that cannot be written: its history is shown all the same.
                const JournalUnit* open = m_journal->openUnit();
                if (open && judgeUnit(*open, endzones()) == UnitVerdict::CutOff)
                    m_notices.push_back(fillIn(
                        "%1 of \"%2\" was left half written when QOB was "
                        "stopped; QOB could not put back what it held "
                        "before: %3",
                        {cutOffSubject(*open), shownPath(m_romPath.filename()), error.what()}));
            }
        }
    } catch (const RomError&) {
        // The file went away or changed since it was checked: the edits will say so.
        *m_replay = HistoryReplay();
        m_shown.reset();
        m_held.reset();
    }
    return takeNotices();
}

RomCheck RomEditor::openRom(const std::filesystem::path& path, OpenFor purpose) {
    CheckedRom rom(path, purpose == OpenFor::OneChange ? LockedRom::Purpose::Change
                                                       : LockedRom::Purpose::Read);
    RomCheck check = rom.takeCheck();
    if (check.result == CheckResult::Supported)
        check.notices = accept(path, purpose, &rom);
    return check;
}

void RomEditor::readImage(LockedRom& rom) {
    try {
        m_image = rom.image();
    } catch (const RomError&) {
        // romImage() reads it again, and says why it cannot.
    }
}

std::unique_ptr<LockedRom> RomEditor::lockForChange() {
    if (m_held)
        return std::move(m_held);
    return std::make_unique<LockedRom>(m_romPath, LockedRom::Purpose::Change);
}

void RomEditor::look() {
    // The end zones were read through the file the check opened. A command that came for one
    // change, and holds the ROM for it, keeps the journal open and locked for it too.
    m_journal->refresh(m_held != nullptr);
    takeJournalNotices();
    showHistory(true);
}

RomReadout RomEditor::readout() {
    requireRom();
    if (!m_endzones)
        m_endzones = std::make_shared<const Bytes>(
            LockedRom(m_romPath, LockedRom::Purpose::Read).endzones());
    return readEndzonesFrom(*m_endzones, kEndzonesSpan.first);
}

Bytes RomEditor::romImage() {
    requireRom();
    if (m_image)
        return *std::exchange(m_image, std::nullopt);
    if (m_held) {
        const std::unique_ptr<LockedRom> rom = std::move(m_held);
        return rom->image();
    }
    return readRomImage(m_romPath);
}

void RomEditor::catchUp() {
    if (m_journal->epoch() != m_epoch) {
        // The journal was read anew: its units are not the ones replayed (but mostly the same).
        HistoryReplay replay(m_start);
        replay.reuseChangesOf(std::move(*m_replay));
        *m_replay = std::move(replay);
        m_applied = 0;
        m_epoch = m_journal->epoch();
    }
    const std::vector<JournalUnit>& units = m_journal->units();
    for (; m_applied < units.size() && units[m_applied].state != JournalUnit::State::Open;
         ++m_applied)
        if (units[m_applied].state == JournalUnit::State::Committed)
            m_replay->apply(units[m_applied], m_endzones);
}

void RomEditor::showHistory(bool opening) {
    catchUp();

    const JournalUnit* open = m_journal->openUnit();
    std::optional<UnitVerdict> verdict;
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
            m_epoch = m_journal->epoch() + 1;
            catchUp();
        }
    }
    m_shown.reset();
    if (verdict == UnitVerdict::Written) {
        // Its writes finished; only its commit is missing until the next change writes it.
        HistoryReplay withIt = *m_replay;
        withIt.apply(*open, m_endzones);
        m_shown = withIt.history();
    }
    if (opening && verdict == UnitVerdict::CutOff && m_purpose == OpenFor::Reading)
        m_notices.push_back(fillIn("%1 of \"%2\" was left half written when QOB was stopped; "
                                   "opening the rom in QOB, or its next change, puts back what "
                                   "it held before.",
                                   {cutOffSubject(*open), shownPath(m_romPath.filename())}));
}

void RomEditor::settleCutOffChange(LockedRom& rom) {
    const JournalUnit* open = m_journal->openUnit();
    if (!open)
        return;
    const JournalUnit unit = *open;
    switch (judgeUnit(unit, rom.endzones())) {
    case UnitVerdict::Written:
        m_journal->commit(unit.id);
        break;
    case UnitVerdict::NotWritten:
    case UnitVerdict::NotOurs:
        m_journal->rollback(unit.id);
        break;
    case UnitVerdict::CutOff: {
        // Every span back to what it held before, all of them or none.
        std::vector<RomChange> back;
        for (const JournalEntry& record : unit.spans) {
            const BytesView now = spanBytes(rom.endzones(), *journalSpanAt(record.change.first));
            if (now != record.change.before)
                back.push_back({record.change.first, Bytes(now), record.change.before});
        }
        rom.write(back);
        m_journal->rollback(unit.id);
        m_notices.push_back(fillIn("%1 of \"%2\" was left half written when QOB was stopped; "
                                   "QOB has put back what it held before.",
                                   {cutOffSubject(unit), shownPath(m_romPath.filename())}));
        break;
    }
    }
    takeJournalNotices();
}

std::uint64_t RomEditor::writeChange(LockedRom& rom, EntryKind kind, std::uint64_t target,
                                     std::vector<SpanWrite> spans,
                                     const std::vector<RomChange>& writes) {
    const std::uint64_t id = m_journal->begin(kind, m_frontEnd, target, std::move(spans));
    takeJournalNotices();
    try {
        rom.write(writes);
    } catch (const RomError& error) {
        // The ROM is as it was, and the journal says so; or it may hold a mix, and the journal
        // leaves the change open for the next open to judge.
        if (!error.fileUnsure())
            m_journal->rollback(id);
        takeJournalNotices();
        throw;
    }
    m_journal->commit(id);
    takeJournalNotices();
    m_endzones = std::make_shared<const Bytes>(rom.endzones());
    showHistory(false);
    return id;
}

void RomEditor::takeJournalNotices() {
    if (std::string damage = m_journal->takeDamage(); !damage.empty())
        m_notices.push_back(std::move(damage));
    if (const std::string problem = m_journal->takeProblem(); !problem.empty())
        m_notices.push_back(fillIn("Changes to \"%1\" cannot be undone after QOB closes: %2.",
                                   {shownPath(m_romPath.filename()), problem}));
}

const History& RomEditor::history() const {
    return m_shown ? *m_shown : m_replay->history();
}

StepOutcome RomEditor::undo() {
    return step(true);
}

StepOutcome RomEditor::redo() {
    return step(false);
}

StepOutcome RomEditor::step(bool undo) {
    requireRom();
    // The change the history offered until now, which the Edit menu names.
    const auto offered = [this, undo]() -> std::optional<HistoryChange> {
        const History& now = history();
        if (undo ? !now.canUndo() : !now.canRedo())
            return std::nullopt;
        return now.changes[undo ? now.done - 1 : now.done];
    };
    const std::optional<HistoryChange> before = offered();
    ChangeStep changing(*this);
    const std::optional<HistoryChange> now = offered();
    if (!now) {
        // Gone from the history read anew: another program changed its span since.
        if (before)
            return {false, stepRefusal(*before, undo)};
        return {false, undo ? "There is nothing to undo." : "There is nothing to redo."};
    }
    if (!before || before->id != now->id)
        return {false, fillIn("Another copy of QOB has changed \"%1\" since; nothing was %2. The "
                              "Edit menu now names its newest change.",
                              {shownPath(m_romPath.filename()), undo ? "undone" : "redone"})};
    const HistoryChange& change = *now;
    // Every span must hold what the history left there.
    std::vector<SpanWrite> spans;
    std::vector<RomChange> writes;
    for (const RomChange& span : change.spans) {
        const int index = *journalSpanAt(span.first);
        const Bytes& from = undo ? span.after : span.before;
        const Bytes& to = undo ? span.before : span.after;
        if (spanBytes(endzones(), index) != from)
            return {false, stepRefusal(change, undo)};
        const JournalSpan& where = journalSpan(index);
        spans.push_back({index, change.revert ? where.side : change.side,
                         change.revert ? where.part : change.part, from, to});
        writes.push_back({span.first, from, to});
    }
    writeChange(changing.rom(), undo ? EntryKind::Undo : EntryKind::Redo, change.id,
                std::move(spans), writes);
    return {true, stepConfirmation(change, undo)};
}

StepOutcome RomEditor::revertToOriginal() {
    requireRom();
    ChangeStep changing(*this);
    const std::string file = shownPath(m_romPath.filename());
    std::vector<std::string> skipped;
    std::vector<SpanWrite> spans;
    std::vector<RomChange> writes;
    bool known = false;
    for (const JournalSpan& where : kJournalSpanTable) {
        const std::optional<Bytes> original = m_journal->original(where.index);
        if (!original)
            continue;
        known = true;
        const BytesView now = spanBytes(endzones(), where.index);
        if (now == *original)
            continue;
        const auto& last = m_replay->lastWritten(where.index);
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
        spans.empty() ? 0
                      : writeChange(changing.rom(), EntryKind::Revert, 0, std::move(spans), writes);
    if (id == 0 && skipped.empty())
        return {false, fillIn(known ? "The end zones of \"%1\" are as QOB first found them; "
                                      "nothing was written."
                                    : "QOB has not changed the end zones of \"%1\"; there is "
                                      "nothing to revert.",
                              {file})};
    std::vector<std::string> parts;
    if (id != 0) {
        std::vector<std::string> restored;
        const History& now = history();
        if (now.canUndo() && now.changes[now.done - 1].id == id)
            for (const ChangeWords& words : changeWords(now.changes[now.done - 1]))
                restored.push_back(fillIn("the %1 is %2 again", {words.subject, words.after}));
        parts.push_back(fillIn("The end zones of \"%1\" are as QOB first found them%2%3.",
                               {file, restored.empty() ? "" : ": ", joined(restored, ", ")}));
    }
    parts.insert(parts.end(), skipped.begin(), skipped.end());
    return {id != 0, joined(parts, " ")};
}

std::vector<std::string> RomEditor::takeNotices() {
    return std::exchange(m_notices, {});
}

RomEdit RomEditor::colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return {colourPatch(side, colour), colourConfirmation(side, colour)};
}

RomEdit RomEditor::nameEdit(EndzoneSide side, std::string_view text) {
    const std::u32string name = upperCaseName(text);
    if (name.size() > std::size_t{kMaxNameLength})
        throw RomError(fillIn("The name \"%1\" has %2 characters; an end zone name can have at "
                              "most %3.",
                              {shownExcerpt(text, kQuotedNameLength), std::to_string(name.size()),
                               std::to_string(kMaxNameLength)}));
    RomEdit edit{{}, nameConfirmation(side, name)};
    if (!name.empty())
        edit.patch = namePatch(side, prepareName(name));
    return edit;
}

std::string RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                                        RomChange* change) {
    return writeEdit(colourEdit(side, colour), side, EndzonePart::Colour, change);
}

std::string RomEditor::setEndzoneName(EndzoneSide side, std::string_view text, RomChange* change) {
    return writeEdit(nameEdit(side, text), side, EndzonePart::Name, change);
}

std::string RomEditor::writeEdit(const RomEdit& edit, EndzoneSide side, EndzonePart part,
                                 RomChange* change) {
    if (change)
        *change = {};
    if (edit.patch.empty())
        return edit.confirmation;
    requireRom();
    ChangeStep changing(*this);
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
    if (after == before)
        return edit.confirmation; // nothing to write, nor to record
    const auto at = static_cast<std::size_t>(first - spanFirst);
    const auto length = static_cast<std::size_t>(last - first + 1);
    const RomChange written{first, before.substr(at, length), after.substr(at, length)};
    std::vector<SpanWrite> spans;
    spans.push_back({span, side, part, std::move(before), std::move(after)});
    writeChange(changing.rom(), EntryKind::Edit, 0, std::move(spans), {written});
    if (change)
        *change = written;
    return edit.confirmation;
}

std::string RomEditor::writePatchFile(const RomEdit& edit, const PatchFile& patch) {
    requireRom();
    const Bytes original = romImage();
    const QFileInfo patchInfo(patch.path);
    if (patchInfo.exists() &&
        patchInfo.canonicalFilePath() == QFileInfo(m_romPath).canonicalFilePath())
        throw RomError(fillIn("The patch file \"%1\" is the rom itself.", {pathText(patch.path)}));
    const Bytes target = patchedImage(original, edit.patch);
    savePatchFile(patch.path,
                  patch.format == PatchFile::Format::Ips ? makeIpsPatch(original, target)
                                                         : makeBpsPatch(original, target),
                  patch.replace);
    return edit.confirmation;
}

void RomEditor::requireRom() const {
    if (m_romPath.empty())
        throw RomError("No Tecmo Super Bowl rom is open.");
}

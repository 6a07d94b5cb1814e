/*
 * Keeps one ROM's path, a copy of its end zone bytes, its change journal and the reading of the
 * two, and sends every edit, undo, redo and revert through them. Each write goes through
 * rewriteSpan or writePatch with a callback from recordAs that appends a whole-span journal entry
 * and moves the cached end zones on; readJournal then runs again against the previous reading, so
 * the history keeps where it starts. acceptRom or openRom must come first, and messages met on the
 * way wait in m_notices until takeNotices.
 */
#include "rom_editor.h"

#include "bps_patch.h"
#include "change_journal.h"
#include "endzone_colour_writer.h"
#include "endzone_name.h"
#include "ips_patch.h"
#include "journal_reading.h"
#include "message_text.h"
#include "patch_file.h"
#include "rom_error.h"
#include "rom_file.h"
#include "rom_image.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <optional>
#include <utility>

namespace {

// A refused name is quoted up to this many characters: enough to recognise it, while a text
// pasted by mistake (a whole page) cannot make the message run off the screen.
constexpr int kQuotedNameLength = 20;

} // namespace

RomEditor::RomEditor(FrontEnd frontEnd)
    : m_frontEnd(frontEnd), m_reading(std::make_unique<JournalReading>()) {}

RomEditor::~RomEditor() = default;
RomEditor::RomEditor(RomEditor&&) noexcept = default;
RomEditor& RomEditor::operator=(RomEditor&&) noexcept = default;

QStringList RomEditor::acceptRom(const std::filesystem::path& path) {
    m_romPath = path;
    // An empty canonical path (a file that cannot be resolved) falls back to the path as given;
    // otherwise a link or a relative path to the same ROM gives the journal the same path.
    const QString canonical = QFileInfo(pathText(path)).canonicalFilePath();
    m_journal = std::make_unique<ChangeJournal>(
        canonical.isEmpty() ? path : std::filesystem::path(canonical.toStdU16String()));
    m_toldUnwritable = false;
    m_notices.clear();
    *m_reading = {};
    // A ROM without a journal has no history to read: accepting it touches only the path.
    std::error_code error;
    m_opened = true;
    if (!std::filesystem::exists(m_journal->path(), error))
        return {};
    // m_opened stays false through reload, so readJournal gets no earlier reading and treats this
    // as a fresh open; it turns true only once reload and repairTornSpans succeed, so after a
    // RomError the next reload again reads as a fresh open.
    m_opened = false;
    try {
        reload();
        repairTornSpans();
        m_opened = true;
    } catch (const RomError&) {
        // The file went away or changed since it was checked: the edits will say so.
        *m_reading = {};
    }
    return takeNotices();
}

RomCheck RomEditor::openRom(const std::filesystem::path& path) {
    RomCheck check = ::checkRom(path);
    if (check.result == CheckResult::Supported)
        check.notices = acceptRom(path);
    return check;
}

// The journal is refreshed inside the same read that takes the end zone bytes, so the reading
// compares entries and bytes taken together.
void RomEditor::reload(bool forChange) {
    readEndzonesLocked(
        m_romPath,
        [&](const QByteArray& endzones) {
            m_journal->refresh();
            m_endzones = endzones;
        },
        forChange);
    // The damage text is taken, so each report reaches the notices once; the previous reading is
    // passed on only once the ROM counts as opened.
    if (const QString damage = m_journal->takeDamage(); !damage.isEmpty())
        m_notices << damage;
    *m_reading =
        readJournal(m_journal->entries(), m_endzones, m_opened ? m_reading.get() : nullptr);
}

void RomEditor::repairTornSpans() {
    if (m_reading->torn.empty())
        return;
    for (const auto& torn : std::vector(m_reading->torn)) {
        const int span = *journalSpanAt(torn.entry.change.first);
        // A torn Repair mends the entry it targeted, so the new Repair still names the first edit;
        // readJournal puts that target in unwritten, dropping the edit from the history.
        const std::uint64_t mended =
            torn.entry.kind == EntryKind::Repair ? torn.entry.target : torn.entry.sequence;
        std::uint64_t target = mended;
        // The span is expected to hold its torn bytes now and gets torn.repair; the notice is
        // added only when rewriteSpan reports the write.
        if (rewriteSpan(m_romPath, torn.entry.change.first, spanBytes(m_endzones, span),
                        torn.repair,
                        recordAs(EntryKind::Repair, torn.entry.side, torn.entry.part, &target)))
            m_notices << QStringLiteral("%1 of \"%2\" was left half written when QOB was stopped; "
                                        "QOB has put back what it held before.")
                             .arg(torn.entry.part == EndzonePart::Name
                                      ? nameSubject(torn.entry.side)
                                      : colourSubject(torn.entry.side),
                                  shownPath(m_romPath.filename()));
    }
    // One reload after every repair lets the reading see the Repair entries and the bytes put
    // back.
    reload();
}

BeforeWrite RomEditor::recordAs(EntryKind kind, EndzoneSide side, EndzonePart part,
                                std::uint64_t* target) {
    // target is shared by pointer: the first entry of a change takes its own sequence, later ones
    // reuse it. In a revert over spans 1 and 2, entry 41 gets target 41 and entry 42 target 41, so
    // readJournal adds 42's span to change 41.
    return [this, kind, side, part, target](const RomChange& change, const QByteArray& endzones) {
        // The entry covers the whole span, so that the span's entries follow on from each other.
        const int span = *journalSpanAt(change.first);
        const RomSpan whole = journalSpan(span);
        const QByteArray before = spanBytes(endzones, span);
        QByteArray after = before;
        // The new bytes are spliced in at their offset: for a span from 0x100, a change at 0x104
        // of three bytes replaces bytes 4 to 6 of the span.
        after.replace(change.first - whole.first, change.after.size(), change.after);
        m_journal->refresh();
        JournalEntry entry{kind,
                           m_journal->nextSequence(),
                           QDateTime::currentMSecsSinceEpoch(),
                           side,
                           part,
                           m_frontEnd,
                           0,
                           {whole.first, before, after}};
        // An edit, or the first span of a revert, begins a change of its own.
        if (*target == 0)
            *target = entry.sequence;
        entry.target = *target;
        const QString problem = m_journal->append({entry});
        // A failed append does not stop the write; it is reported once for each accepted ROM,
        // since acceptRom resets m_toldUnwritable.
        if (!problem.isEmpty() && !m_toldUnwritable) {
            m_toldUnwritable = true;
            m_notices << QStringLiteral("Changes to \"%1\" cannot be undone after QOB closes: %2.")
                             .arg(shownPath(m_romPath.filename()), problem);
        }
        // The cached end zones take the after-bytes at once, so the readJournal call that follows
        // the write sees the span as written.
        m_endzones = endzones;
        m_endzones.replace(whole.first - kEndzonesSpan.first, after.size(), after);
    };
}

const History& RomEditor::history() const {
    return m_reading->history;
}

StepOutcome RomEditor::undo() {
    return step(true);
}

StepOutcome RomEditor::redo() {
    return step(false);
}

// Reading the offered change before and after reload tells apart a history that never had a step
// from one whose step another program's change has removed.
StepOutcome RomEditor::step(bool undo) {
    requireRom();
    // The change the history offered until now: when it is gone from the history read anew,
    // another program changed its span since.
    const auto offered = [this, undo]() -> std::optional<HistoryChange> {
        const History& history = m_reading->history;
        if (undo ? !history.canUndo() : !history.canRedo())
            return std::nullopt;
        return history.changes[undo ? history.done - 1 : history.done];
    };
    const std::optional<HistoryChange> before = offered();
    reload(true);
    const std::optional<HistoryChange> now = offered();
    if (!now) {
        if (before)
            return {false, stepRefusal(*before, undo)};
        return {false, undo ? QStringLiteral("There is nothing to undo.")
                            : QStringLiteral("There is nothing to redo.")};
    }
    const HistoryChange& change = *now;
    // Every span must hold what the history left there; a revert's spans are taken back last
    // first.
    std::vector<RomChange> spans = change.spans;
    if (undo)
        std::reverse(spans.begin(), spans.end());
    // Every span is checked before any is written, so a refused step writes nothing.
    for (const RomChange& span : spans)
        if (spanBytes(m_endzones, *journalSpanAt(span.first)) != (undo ? span.after : span.before))
            return {false, stepRefusal(change, undo)};
    // The Undo and Redo entries target the change's id, which readJournal matches against the
    // newest or next change.
    std::uint64_t target = change.id;
    try {
        for (const RomChange& span : spans) {
            const int index = *journalSpanAt(span.first);
            // A revert's spans carry no part or side of their own: span 0 is the colours, span 1
            // the left name, span 2 the right name.
            const EndzonePart part = change.revert
                                         ? (index == 0 ? EndzonePart::Colour : EndzonePart::Name)
                                         : change.part;
            const EndzoneSide side =
                change.revert ? (index == 2 ? EndzoneSide::Right : EndzoneSide::Left) : change.side;
            if (!rewriteSpan(
                    m_romPath, span.first, undo ? span.after : span.before,
                    undo ? span.before : span.after,
                    recordAs(undo ? EntryKind::Undo : EntryKind::Redo, side, part, &target))) {
                // Earlier spans of the step may already be written, so the reading is rebuilt from
                // the file.
                reload();
                return {false, stepRefusal(change, undo)};
            }
        }
    } catch (const RomError&) {
        // The cache may hold bytes that never reached the file, so it is read anew before the
        // error goes on.
        reload();
        throw;
    }
    *m_reading = readJournal(m_journal->entries(), m_endzones, m_reading.get());
    return {true, stepConfirmation(change, undo)};
}

StepOutcome RomEditor::revertToOriginal() {
    requireRom();
    reload(true);
    const QString file = shownPath(m_romPath.filename());
    QStringList skipped;
    // Every span the revert writes shares this target, so they form one change in the history.
    std::uint64_t target = 0;
    bool known = false;
    try {
        for (int span = 0; span < kJournalSpans; ++span) {
            const std::optional<QByteArray> original = m_journal->original(span);
            if (!original)
                continue;
            known = true;
            const QByteArray now = spanBytes(m_endzones, span);
            if (now == *original)
                continue;
            const EndzonePart part = span == 0 ? EndzonePart::Colour : EndzonePart::Name;
            const EndzoneSide side = span == 2 ? EndzoneSide::Right : EndzoneSide::Left;
            const QString subject =
                span == 0 ? QStringLiteral("The endzone colors") : nameSubject(side);
            const auto& last = m_reading->lastWritten[static_cast<std::size_t>(span)];
            // A span is written only when it still holds what QOB last wrote to it; no record,
            // other bytes or a refused rewrite all count as skipped.
            if (!last || now != *last ||
                !rewriteSpan(m_romPath, journalSpan(span).first, now, *original,
                             recordAs(EntryKind::Revert, side, part, &target)))
                skipped << (span == 0 ? QStringLiteral("%1 have been changed by another program "
                                                       "since and were left as they are.")
                                      : QStringLiteral("%1 has been changed by another program "
                                                       "since and was left as it is."))
                               .arg(subject);
        }
    } catch (const RomError&) {
        reload();
        throw;
    }
    *m_reading = readJournal(m_journal->entries(), m_endzones, m_reading.get());
    // known tells a ROM already back to its originals from one whose originals were never
    // recorded.
    if (target == 0 && skipped.isEmpty())
        return {false, known ? QStringLiteral("The end zones of \"%1\" are as QOB first found "
                                              "them; nothing was written.")
                                   .arg(file)
                             : QStringLiteral("QOB has not changed the end zones of \"%1\"; "
                                              "there is nothing to revert.")
                                   .arg(file)};
    QStringList parts;
    if (target != 0) {
        const History& now = m_reading->history;
        QStringList restored;
        // The restored words are shown only when the newest change is this revert.
        if (now.canUndo() && now.changes[now.done - 1].id == target)
            for (const ChangeWords& words : changeWords(now.changes[now.done - 1]))
                restored << QStringLiteral("the %1 is %2 again").arg(words.subject, words.after);
        parts << QStringLiteral("The end zones of \"%1\" are as QOB first found them%2%3.")
                     .arg(file, restored.isEmpty() ? QString() : QStringLiteral(": "),
                          restored.join(QStringLiteral(", ")));
    }
    parts << skipped;
    // The outcome counts as done when anything was written, even with spans skipped.
    return {target != 0, parts.join(u' ')};
}

QStringList RomEditor::takeNotices() {
    return std::exchange(m_notices, {});
}

RomEdit RomEditor::colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return {colourPatch(side, colour), colourConfirmation(side, colour)};
}

RomEdit RomEditor::nameEdit(EndzoneSide side, const QString& text) {
    const std::u32string name = upperCaseName(text);
    // The length is counted in code points of the upper-cased text, not UTF-16 units; the message
    // quotes at most kQuotedNameLength characters.
    if (name.size() > std::size_t{kMaxNameLength})
        throw RomError(QStringLiteral("The name \"%1\" has %2 characters; an end zone name can "
                                      "have at most %3.")
                           .arg(shownExcerpt(text, kQuotedNameLength), QString::number(name.size()),
                                QString::number(kMaxNameLength)));
    RomEdit edit{{}, nameConfirmation(side, name)};
    // An empty name leaves the patch empty: writeEdit then writes nothing but still returns the
    // confirmation.
    if (!name.empty())
        edit.patch = namePatch(side, prepareName(name));
    return edit;
}

QString RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                                    RomChange* change) {
    return writeEdit(colourEdit(side, colour), side, EndzonePart::Colour, change);
}

QString RomEditor::setEndzoneName(EndzoneSide side, const QString& text, RomChange* change) {
    return writeEdit(nameEdit(side, text), side, EndzonePart::Name, change);
}

QString RomEditor::writeEdit(const RomEdit& edit, EndzoneSide side, EndzonePart part,
                             RomChange* change) {
    // Cleared first, so an empty patch leaves the caller's change empty.
    if (change)
        *change = {};
    if (!edit.patch.empty()) {
        requireRom();
        std::uint64_t target = 0;
        try {
            writePatch(m_romPath, edit.patch, change,
                       recordAs(EntryKind::Edit, side, part, &target));
        } catch (const RomError&) {
            // The entry may be in the journal; the ROM tells that it never reached the file.
            try {
                // An error from this reload is dropped so the write's own error reaches the
                // caller.
                reload();
            } catch (const RomError&) {
            }
            throw;
        }
        // target stays 0 unless recordAs ran, so the reading is rebuilt only when an entry was
        // made.
        if (target != 0)
            *m_reading = readJournal(m_journal->entries(), m_endzones, m_reading.get());
    }
    return edit.confirmation;
}

QString RomEditor::writePatchFile(const RomEdit& edit, const PatchFile& patch) const {
    requireRom();
    const QByteArray original = readRomImage(m_romPath);
    const QFileInfo patchInfo(patch.path);
    // exists() is checked because canonicalFilePath gives an empty text for a missing file.
    if (patchInfo.exists() &&
        patchInfo.canonicalFilePath() == QFileInfo(m_romPath).canonicalFilePath())
        throw RomError(
            QStringLiteral("The patch file \"%1\" is the rom itself.").arg(pathText(patch.path)));
    const QByteArray target = patchedImage(original, edit.patch);
    // Any format but Ips gives a BPS patch; the ROM and the journal are left as they are.
    savePatchFile(patch.path,
                  patch.format == PatchFile::Format::Ips ? makeIpsPatch(original, target)
                                                         : makeBpsPatch(original, target),
                  patch.replace);
    return edit.confirmation;
}

void RomEditor::requireRom() const {
    // Only the path is checked, not whether the file is still there.
    if (m_romPath.empty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
}

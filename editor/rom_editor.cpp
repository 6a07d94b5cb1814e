#include "editor/rom_editor.h"

#include "base/rom_error.h"
#include "base/text_fill.h"
#include "game/endzone_edit.h"
#include "game/endzone_reader.h"
#include "game/rom_image.h"
#include "game/rom_layout.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "storage/change_journal.h"
#include "storage/patch_file.h"
#include "storage/path_text.h"
#include "storage/rom_file.h"

#include <QFileInfo>

#include <optional>
#include <utility>

// One change step: the ROM opened and locked for writing, the journal's news read under its
// own exclusive lock, and a change cut off before settled, before the step writes anything.
class RomEditor::ChangeStep {
public:
    explicit ChangeStep(RomEditor& editor) : m_editor(editor), m_rom(editor.lockForChange()) {
        editor.m_journal->refresh(true);
        try {
            editor.m_steps->prepare(*m_rom);
        } catch (...) {
            editor.m_journal->endChange();
            throw;
        }
    }
    ~ChangeStep() { m_editor.m_journal->endChange(); }
    ChangeStep(const ChangeStep&) = delete;
    ChangeStep& operator=(const ChangeStep&) = delete;

    LockedRom& rom() { return *m_rom; }

private:
    RomEditor& m_editor;
    std::unique_ptr<LockedRom> m_rom;
};

RomEditor::RomEditor(FrontEnd frontEnd) : m_frontEnd(frontEnd) {}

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
    m_steps.reset();
    m_journal = std::make_unique<ChangeJournal>(
        canonical.isEmpty() ? path : std::filesystem::path(canonical.toStdU16String()));
    m_steps = std::make_unique<ChangeSteps>(m_frontEnd, *m_journal, shownPath(path.filename()),
                                            purpose == OpenFor::Reading);
    m_held.reset();
    m_image.reset();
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
        m_steps->setEndzones(locked->endzones());
        if (purpose == OpenFor::Reading)
            readImage(*locked);
        if (keep)
            m_held = std::move(locked);
        locked.reset();
        if (!journal)
            return {};
        // A command that came for one change, and holds the ROM for it, keeps the journal open
        // and locked for it too.
        m_journal->refresh(m_held != nullptr);
        m_steps->showHistory(true);
        if (purpose != OpenFor::Reading && m_steps->changeCutOff()) {
            try {
                const ChangeStep settled(*this);
            } catch (const RomError& error) {
                // A ROM that cannot be written: its history is shown all the same.
                m_steps->cutOffNotSettled(error.what());
            }
        }
    } catch (const RomError&) {
        // The file went away or changed since it was checked: the edits will say so.
        m_steps->forgetHistory();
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

RomReadout RomEditor::readout() {
    requireRom();
    if (!m_steps->hasEndzones())
        m_steps->setEndzones(LockedRom(m_romPath, LockedRom::Purpose::Read).endzones());
    return readEndzonesFrom(m_steps->endzones(), kEndzonesSpan.first);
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

const History& RomEditor::history() const {
    static const History none = History();
    return m_steps ? m_steps->history() : none;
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
    const std::optional<HistoryChange> before = m_steps->offered(undo);
    ChangeStep changing(*this);
    return m_steps->step(changing.rom(), undo, before);
}

StepOutcome RomEditor::revertToOriginal() {
    requireRom();
    ChangeStep changing(*this);
    return m_steps->revertToOriginal(changing.rom());
}

std::vector<std::string> RomEditor::takeNotices() {
    return m_steps ? m_steps->takeNotices() : std::vector<std::string>{};
}

RomEdit RomEditor::colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return ::colourEdit(side, colour);
}

RomEdit RomEditor::nameEdit(EndzoneSide side, std::string_view text) {
    return ::nameEdit(side, text);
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
    const std::optional<RomChange> written = m_steps->edit(changing.rom(), edit, side, part);
    if (change && written)
        *change = *written;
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

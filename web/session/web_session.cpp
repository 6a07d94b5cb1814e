/*
 * WebSession runs the editing core over bytes the page hands in and hands back what to store and
 * write. open checks the signature, makes a new journal and ChangeSteps, reads the stored journal
 * and collects the outcome. Every edit, undo, redo and revert goes through change. change builds
 * the current bytes from FileNow, refuses a faulty image, rereads the journal, prepares the steps
 * and runs the step. finish then takes the image, the queued writes, the journal and the notices.
 */
#include "web_session.h"

#include "base/rom_error.h"
#include "game/endzone_colours.h"
#include "game/endzone_edit.h"
#include "game/endzone_reader.h"
#include "game/rom_check.h"
#include "game/rom_layout.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

#include <utility>

WebSession::Outcome WebSession::open(const std::string& fileName, Bytes image,
                                     const std::string& key, const Bytes& journal) {
    Outcome outcome;
    // Not the game: opened stays false and the session already open is left untouched.
    if (!hasSignature(image))
        return outcome;
    m_fileName = fileName;
    m_opened = image;
    m_image = std::move(image);
    // The old ChangeSteps was given the old journal by reference, so it goes before that journal
    // is replaced.
    m_steps.reset();
    m_journal = std::make_unique<MemoryJournal>(key, fileName);
    m_steps = std::make_unique<ChangeSteps>(FrontEnd::Window, *m_journal, fileName, false);
    outcome.opened = true;
    // A faulty image still counts as opened, but its journal is not read. Every later change
    // refuses it until the page hands in sound bytes.
    if (imageProblem(m_image))
        return outcome; // the edits say what is wrong with it
    m_journal->read(journal);
    MemoryRom rom(m_image, *m_journal);
    m_steps->setEndzones(rom.endzones());
    m_steps->showHistory(true);
    if (m_steps->changeCutOff())
        m_steps->prepare(rom);
    finish(rom, outcome);
    return outcome;
}

void WebSession::finish(MemoryRom& rom, Outcome& outcome) {
    m_image = rom.takeImage();
    outcome.writes = rom.takeWrites();
    outcome.written = !outcome.writes.empty();
    outcome.journal = m_journal->bytes();
    outcome.notices = m_steps->takeNotices();
}

template <typename Step>
WebSession::Outcome WebSession::change(FileNow now, const Bytes& journal, Step step) {
    Outcome outcome;
    // Before any open, every change is refused.
    if (!m_steps) {
        outcome.message = "No Tecmo Super Bowl rom is open.";
        return outcome;
    }
    // An empty image means the session's own bytes are the file, so they are copied.
    Bytes read = now.image.empty() ? m_image : std::move(now.image);
    // The span replaces the held bytes only when it has exactly the span's length and the image
    // reaches its last byte. Otherwise it is ignored.
    if (std::ssize(now.span) == kEndzonesSpan.length() && std::ssize(read) > kEndzonesSpan.last)
        read.replace(static_cast<std::size_t>(kEndzonesSpan.first), now.span.size(), now.span);
    if (const auto problem = imageProblem(read)) {
        outcome.message = romRefusal(true, m_fileName, *problem);
        return outcome;
    }
    // The stored journal may have changed since the last call. read parses only its new tail, or
    // all of it when it was written anew.
    m_journal->read(journal);
    MemoryRom rom(std::move(read), *m_journal);
    // A RomError from prepare or the step becomes the message. finish still runs, so writes queued
    // before the throw are handed back with the journal.
    try {
        m_steps->prepare(rom);
        outcome.message = step(rom);
    } catch (const RomError& error) {
        outcome.message = error.message();
    }
    finish(rom, outcome);
    return outcome;
}

namespace {

// An edit's words, or why it is refused; before the file is read, as the window works it out.
WebSession::Outcome refused(const std::string& message) {
    WebSession::Outcome outcome;
    outcome.message = message;
    return outcome;
}

} // namespace

WebSession::Outcome WebSession::setName(FileNow now, const Bytes& journal, EndzoneSide side,
                                        const std::string& text) {
    RomEdit edit;
    try {
        // A refused name is reported before the file is looked at.
        edit = nameEdit(side, text);
    } catch (const RomError& error) {
        return refused(error.message());
    }
    // No patch means nothing to write. The confirmation is shown as it is.
    if (edit.patch.empty())
        return refused(edit.confirmation);
    return change(std::move(now), journal, [&](MemoryRom& rom) {
        m_steps->edit(rom, edit, side, EndzonePart::Name);
        return edit.confirmation;
    });
}

WebSession::Outcome WebSession::setColour(FileNow now, const Bytes& journal, EndzoneSide side,
                                          int colour) {
    // Indexes kEndzoneColours, so anything outside 0 to size-1 is refused first.
    if (colour < 0 || colour >= std::ssize(kEndzoneColours))
        return refused("There is no such colour.");
    const RomEdit edit = colourEdit(side, kEndzoneColours[static_cast<std::size_t>(colour)]);
    return change(std::move(now), journal, [&](MemoryRom& rom) {
        m_steps->edit(rom, edit, side, EndzonePart::Colour);
        return edit.confirmation;
    });
}

WebSession::Outcome WebSession::undo(FileNow now, const Bytes& journal) {
    // The offered change is read before change rereads the journal, then passed to step along with
    // it.
    const std::optional<HistoryChange> before =
        m_steps ? m_steps->offered(true) : std::optional<HistoryChange>();
    return change(std::move(now), journal,
                  [&](MemoryRom& rom) { return m_steps->step(rom, true, before).message; });
}

WebSession::Outcome WebSession::redo(FileNow now, const Bytes& journal) {
    const std::optional<HistoryChange> before =
        m_steps ? m_steps->offered(false) : std::optional<HistoryChange>();
    return change(std::move(now), journal,
                  [&](MemoryRom& rom) { return m_steps->step(rom, false, before).message; });
}

WebSession::Outcome WebSession::revertToOriginal(FileNow now, const Bytes& journal) {
    return change(std::move(now), journal,
                  [&](MemoryRom& rom) { return m_steps->revertToOriginal(rom).message; });
}

std::vector<std::string> WebSession::journalNotKept(const std::string& why) {
    // Nothing is open, so there is no journal to note.
    if (!m_journal)
        return {};
    m_journal->cannotKeep(why);
    m_steps->showHistory(false);
    return m_steps->takeNotices();
}

std::optional<RomReadout> WebSession::readout() const {
    // nullopt before any open, or while the held image has a problem.
    if (!m_steps || imageProblem(m_image))
        return std::nullopt;
    return readEndzonesFrom(BytesView(m_image).substr(static_cast<std::size_t>(kEndzonesSpan.first),
                                                      kEndzonesSpan.last - kEndzonesSpan.first + 1),
                            kEndzonesSpan.first);
}

const History& WebSession::history() const {
    // A static empty History lets callers hold the reference even before any open.
    static const History none = History();
    return m_steps ? m_steps->history() : none;
}

Bytes WebSession::ipsPatch() const {
    return makeIpsPatch(m_opened, m_image);
}

Bytes WebSession::bpsPatch() const {
    return makeBpsPatch(m_opened, m_image);
}

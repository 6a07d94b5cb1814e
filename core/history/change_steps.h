#pragma once

#include "history/change_history.h"
#include "history/change_ports.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class HistoryReplay;

// A ROM's history and every change step decided on it, wherever the ROM and its journal are
// kept: the window's and qob-cli's files, or the browser's. The caller opens and locks the ROM
// and reads the journal's news before each step; this says what the step writes, writes it
// through the ports in the journal's order (recorded, written, committed) and gives the words.
class ChangeSteps {
public:
    // fileName: the ROM's name as the texts quote it. readOnly: an opening only to read, which
    // never settles a change cut off (it says that the next change will).
    ChangeSteps(FrontEnd frontEnd, JournalPort& journal, std::string fileName, bool readOnly);
    ~ChangeSteps();
    ChangeSteps(const ChangeSteps&) = delete;
    ChangeSteps& operator=(const ChangeSteps&) = delete;

    // The end zones' bytes as last read or written, shared with the history's changes.
    bool hasEndzones() const { return m_endzones != nullptr; }
    BytesView endzones() const { return m_endzones ? BytesView(*m_endzones) : BytesView(); }
    void setEndzones(const Bytes& endzones);

    // The history as the journal and the end zones give it, and what the journal's reading
    // found wrong as notices. At the opening, a span that holds
    // anything but what QOB last wrote there makes the history start after its newest change.
    void showHistory(bool opening);
    // Forgets the history read (the ROM went away since it was checked).
    void forgetHistory();
    const History& history() const;
    // Whether the journal shows a change begun and never finished.
    bool changeCutOff() const { return m_journal.openUnit() != nullptr; }

    // Before every change step, with the ROM locked and the journal's news read: finishes or
    // undoes a change cut off (see judgeUnit), then reads the end zones the step starts from.
    void prepare(RomPort& rom);
    // The notice for a change cut off that could not be put back when the ROM was opened:
    // why is the reason the ROM could not be changed.
    void cutOffNotSettled(const std::string& why);

    // An edit's patch written as one change: the bytes it changed, or nullopt when it changes
    // none (nothing is written nor recorded).
    std::optional<RomChange> edit(RomPort& rom, const RomEdit& edit, EndzoneSide side,
                                  EndzonePart part);
    // The change Undo or Redo offers now, which the Edit menu names.
    std::optional<HistoryChange> offered(bool undo) const;
    // Takes back (undo) or makes again the change offered, when it is still offered (before:
    // what was offered before the step read the journal's news).
    StepOutcome step(RomPort& rom, bool undo, const std::optional<HistoryChange>& before);
    StepOutcome revertToOriginal(RomPort& rom);

    // Lines for the user that came up since the last call, each to be shown once.
    void addNotice(std::string notice) { m_notices.push_back(std::move(notice)); }
    std::vector<std::string> takeNotices();

private:
    void catchUp();
    void takeJournalNotices();
    std::uint64_t writeChange(RomPort& rom, EntryKind kind, std::uint64_t target,
                              std::vector<SpanWrite> spans, const std::vector<RomChange>& writes);

    FrontEnd m_frontEnd;
    JournalPort& m_journal;
    std::string m_fileName;
    bool m_readOnly;
    std::unique_ptr<HistoryReplay> m_replay;
    HistoryStart m_start;      // where the history starts, as opening the ROM found
    std::size_t m_applied = 0; // the journal's units the replay has taken in
    std::uint64_t m_epoch = 0; // the journal's epoch they were taken from
    // What history() gives when it is not the replay's: with a change whose commit is missing.
    std::optional<History> m_shown;
    std::shared_ptr<const Bytes> m_endzones;
    std::vector<std::string> m_notices;
};

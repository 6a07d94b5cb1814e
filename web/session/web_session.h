#pragma once

#include "game/endzone_readout.h"
#include "game/endzone_side.h"
#include "game/rom_identity.h"
#include "history/change_steps.h"
#include "memory_journal.h"
#include "memory_rom.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

// The page's one editing state: the ROM it opened, whose every byte it holds, and its history.
// Each call does one thing the main window does, over the core, and says what the page is to
// store and write, in order: the journal, then the ROM's bytes, then the journal again. Nothing
// here reads or writes the browser's storage or the file: the page hands in what it read (see
// FileNow) and keeps what it is handed back.
class WebSession {
public:
    // What a call did.
    struct Outcome {
        bool opened = false;                  // open(): the file is the game (Supported)
        bool written = false;                 // the ROM changed
        std::string message;                  // the confirmation or refusal to show; empty: none
        std::vector<std::string> notices;     // each in a box of its own, after the message
        std::vector<MemoryRom::Write> writes; // to store and write, in order
        Bytes journal;                        // to store last
    };

    // What the page read of the file before a change: every byte of it (image); or, of a file
    // whose size is the one the session holds, only the bytes of kEndzonesSpan, which hold the
    // signature byte too (span); or nothing, when the session's bytes are the ROM.
    struct FileNow {
        Bytes image;
        Bytes span;
    };

    // Checks the image as a chosen file is checked (the signature byte) and, when it is the
    // game, makes it the ROM being edited, with the journal stored under key.
    Outcome open(const std::string& fileName, Bytes image, const std::string& key,
                 const Bytes& journal);

    Outcome setName(FileNow now, const Bytes& journal, EndzoneSide side, const std::string& text);
    Outcome setColour(FileNow now, const Bytes& journal, EndzoneSide side, int colour);
    Outcome undo(FileNow now, const Bytes& journal);
    Outcome redo(FileNow now, const Bytes& journal);
    Outcome revertToOriginal(FileNow now, const Bytes& journal);
    // The journal could not be stored: the notice that says so (once).
    std::vector<std::string> journalNotKept(const std::string& why);

    // What the ROM holds now, or nullopt when it is too short to read.
    std::optional<RomReadout> readout() const;
    const History& history() const;
    RomIdentity identity() const { return romIdentity(m_image); }
    const Bytes& image() const { return m_image; }
    // The changes since the ROM was opened, as a patch of the file as it was then.
    Bytes ipsPatch() const;
    Bytes bpsPatch() const;

private:
    template <typename Step> Outcome change(FileNow now, const Bytes& journal, Step step);
    // What the step left: the ROM's bytes kept, and handed back with the journal and notices.
    void finish(MemoryRom& rom, Outcome& outcome);

    std::string m_fileName;
    Bytes m_opened; // every byte as opened
    Bytes m_image;  // every byte as last read or written
    std::unique_ptr<MemoryJournal> m_journal;
    std::unique_ptr<ChangeSteps> m_steps;
};

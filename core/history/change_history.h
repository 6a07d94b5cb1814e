#pragma once

#include "game/endzone_side.h"
#include "game/rom_types.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Which front end wrote a change: the window or qob-cli.
enum class FrontEnd : std::uint8_t { Window, CommandLine };

// One change in a ROM's history, as the Edit menu, the History window and `qob-cli history`
// show it: an edit of one end zone's name or colour, or a Revert to Original, which may have put
// back several spans at once.
struct HistoryChange {
    std::uint64_t id = 0;  // the journal's number of the change's first entry
    std::int64_t time = 0; // when it was written: milliseconds since 1970, UTC
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    bool revert = false; // Revert to Original (side and part then name its first span)
    FrontEnd frontEnd = FrontEnd::Window;
    std::vector<RomChange> spans; // every span it wrote, with its bytes before and after
    // The end zones' bytes that its words read the spans against, shared by the changes that
    // read them alike.
    std::shared_ptr<const Bytes> endzones;

    // The change as the Edit menu names it: "Left Endzone Name", "Right Endzone Color",
    // "Revert to Original".
    std::string text() const;
};

// A ROM's changes, oldest first: the first `done` of them are in the ROM (Undo takes back the
// last of those), the rest were taken back and can be made again (Redo).
struct History {
    std::vector<HistoryChange> changes;
    std::size_t done = 0;
    // Why the history reaches back no further than its first change, in one line, or empty:
    // another program changed a span since, or the file at the path is another copy of the game.
    std::string limit;

    bool canUndo() const { return done > 0; }
    bool canRedo() const { return done < changes.size(); }
};

// Where a history starts: at the journal's unit with this id (0: its first), and why it reaches
// back no further, in one line.
struct HistoryStart {
    std::uint64_t unit = 0;
    std::string limit;
};

// What an undo, a redo or a revert did: whether it wrote anything, and the one text that
// confirms it or says why nothing was written.
struct StepOutcome {
    bool written = false;
    std::string message;
};

// One span of a change in the readout's words, for a history line: "left endzone name",
// "BEARS", "LIONS"; a name that no name of the program leaves reads "custom art", an end zone
// without letters "blank", a colour byte that holds none of the twelve colours its code
// ("0x3B"). A revert gives one for every end zone and part it put back.
struct ChangeWords {
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    std::string subject;
    std::string before;
    std::string after;
};
std::vector<ChangeWords> changeWords(const HistoryChange& change);

// The words the program's own confirmations begin with: "The left endzone name", "The Color for
// the right endzone".
std::string partSubject(EndzoneSide side, EndzonePart part);

// The words that confirm an undo or a redo of the change, once written: "The left endzone name
// has been changed back to BEARS." (Undo), "... has been changed to LIONS." (Redo).
std::string stepConfirmation(const HistoryChange& change, bool undo);
// Why an undo or a redo wrote nothing: a span no longer holds what the history left there.
std::string stepRefusal(const HistoryChange& change, bool undo);

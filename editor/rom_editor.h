#pragma once

#include "game/endzone_colours.h"
#include "game/endzone_readout.h"
#include "game/rom_types.h"
#include "history/change_history.h"
#include "history/change_steps.h"
#include "storage/rom_file.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// A patch file that an edit is written to instead of the ROM.
struct PatchFile {
    enum class Format { Ips, Bps };

    std::filesystem::path path;
    Format format = Format::Ips;
    bool replace = false; // whether a file already at path may be replaced
};

// The program's one editing state: which ROM is being edited, and the one call for each thing a
// front end does with it: open (check and accept), edit in place, write the edit as a patch.
// Every call opens the file, does its work in one step and closes it again before it returns;
// nothing of the file is kept in between, but for an opening for OneChange, whose file stays
// open and locked until its change. Edits that fail throw RomError and leave the ROM as it was.
//
// Every change written into the ROM (an edit, an undo, a redo, a revert) is first recorded in
// the ROM's journal, in the user's data folder, so that its history outlives the program: the
// next RomEditor that opens the ROM, in this program or in another copy of it, can take it back.
// A journal that cannot be written costs only that: the change is still made, the history is
// kept for as long as this editor lives, and a notice says so once.
class RomEditor {
public:
    explicit RomEditor(FrontEnd frontEnd = FrontEnd::Window);
    ~RomEditor();
    RomEditor(RomEditor&&) noexcept;
    RomEditor& operator=(RomEditor&&) noexcept;

    // Full path of the accepted ROM; empty until one is accepted.
    const std::filesystem::path& RomPath() const { return m_romPath; }

    // What a ROM is opened for: to edit it (the window); for one change right away (qob-cli's
    // edits and steps), when the file the check opened, for writing where the system allows,
    // and the journal stay open and locked until that change is written; or only to read it
    // and its history (qob-cli show and history), which never writes the ROM or its journal,
    // and reads every byte of it for romImage() at the opening.
    enum class OpenFor { Editing, OneChange, Reading };

    // Makes path the ROM that later edits write to, and reads its history (see openRom). Call
    // it only for a Supported file. Returns the notices openRom gives.
    std::vector<std::string> acceptRom(const std::filesystem::path& path,
                                       OpenFor purpose = OpenFor::Editing);

    // Checks the file at path (as checkRom does, through one open of the file that every read
    // of the opening then shares) and accepts it when it is Supported. Any other file leaves
    // RomPath as it was; the outcome says why it cannot be edited. Accepting a ROM reads its
    // history from its journal. When the journal shows a change begun and never finished, opening
    // it for Editing finishes it or puts back what its spans held before, under the ROM's write
    // lock, and the outcome's notices say so; opening it for Reading says only that the next change
    // will.
    RomCheck openRom(const std::filesystem::path& path, OpenFor purpose = OpenFor::Editing);

    // The edits a front end can ask for, worked out before any file is touched. A name of more
    // than nine characters is refused with a RomError. Texts are UTF-8.
    static RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour);
    static RomEdit nameEdit(EndzoneSide side, std::string_view text);

    // Write the edit into the accepted ROM and return its confirmation: the colour's palette
    // code into the side's colour bytes, or a name of up to nine characters, centred, into the
    // side's end zone (an empty name changes nothing). When change is given it receives the span
    // written and its bytes before and after, from the same read that checked the file; it stays
    // empty when the edit changes no byte of the file.
    std::string setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                                 RomChange* change = nullptr);
    std::string setEndzoneName(EndzoneSide side, std::string_view text,
                               RomChange* change = nullptr);

    // Writes the edit as an IPS or BPS patch of the accepted ROM, which stays as it is, and
    // returns the edit's confirmation.
    std::string writePatchFile(const RomEdit& edit, const PatchFile& patch);

    // Both end zones as the editor last read or wrote them: at the opening, or by its latest
    // step (read now when it has read none). Throws RomError when they cannot be read.
    RomReadout readout();
    // Every byte of the accepted ROM, as readRomImage reads them: the first call after an
    // opening for Reading or OneChange takes them through the file that opening opened; any
    // other reads them now.
    Bytes romImage();

    // The accepted ROM's changes, as its journal and this editor's own changes give them; what
    // another copy appended to the journal is read before every step, so that it counts too.
    const History& history() const;

    // Takes back the newest change that is in the ROM, makes again the newest one taken back,
    // or puts back what QOB first found in every span it changed. Each writes only spans that
    // still hold what QOB last wrote there, all of them or none, and only the change history()
    // offered: when another copy changed the ROM since, nothing is written. The outcome says
    // what was done or why nothing was. Throws RomError, with the ROM as it was, when the file
    // cannot be changed.
    StepOutcome undo();
    StepOutcome redo();
    StepOutcome revertToOriginal();

    // Lines for the user that came up since the last call, each to be shown once: that the
    // journal cannot be written (once per editor), that it was damaged.
    std::vector<std::string> takeNotices();

private:
    class ChangeStep;

    // acceptRom, through the file the check opened when there is one.
    std::vector<std::string> accept(const std::filesystem::path& path, OpenFor purpose,
                                    CheckedRom* rom);
    void readImage(LockedRom& rom);
    std::string writeEdit(const RomEdit& edit, EndzoneSide side, EndzonePart part,
                          RomChange* change);
    // The ROM locked for a change: the one kept open since it was opened for OneChange, or
    // opened now.
    std::unique_ptr<LockedRom> lockForChange();
    void requireRom() const;
    StepOutcome step(bool undo);

    FrontEnd m_frontEnd;
    OpenFor m_purpose = OpenFor::Editing;
    std::filesystem::path m_romPath;
    std::unique_ptr<class ChangeJournal> m_journal;
    // The history and its steps, over the journal (which it outlives not).
    std::unique_ptr<ChangeSteps> m_steps;
    std::unique_ptr<LockedRom> m_held; // kept open and locked since the opening (OneChange)
    std::optional<Bytes> m_image;      // every byte, read at the opening (Reading)
};

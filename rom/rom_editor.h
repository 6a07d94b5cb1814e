#pragma once

#include "endzone_colours.h"
#include "rom_types.h"

#include <QString>

#include <filesystem>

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
// nothing of the file is kept in between. Edits that fail throw RomError and leave the ROM as
// it was.
class RomEditor {
public:
    // Full path of the accepted ROM; empty until one is accepted.
    const std::filesystem::path& RomPath() const { return m_romPath; }

    // Makes path the ROM that later edits write to. Call it only for a Supported file.
    void acceptRom(const std::filesystem::path& path);

    // Checks the file at path (checkRom: one open of the file, which changes nothing) and
    // accepts it when it is Supported. Any other file leaves RomPath as it was; the outcome
    // says why it cannot be edited.
    RomCheck openRom(const std::filesystem::path& path);

    // The edits a front end can ask for, worked out before any file is touched. A name of more
    // than nine characters is refused with a RomError.
    static RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour);
    static RomEdit nameEdit(EndzoneSide side, const QString& text);

    // Write the edit into the accepted ROM and return its confirmation: the colour's palette
    // code into the side's colour bytes, or a name of up to nine characters, centred, into the
    // side's end zone (an empty name changes nothing). When change is given it receives the span
    // written and its bytes before and after, from the same read that checked the file; it stays
    // empty when the edit changes no byte of the file.
    QString setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                             RomChange* change = nullptr);
    QString setEndzoneName(EndzoneSide side, const QString& text, RomChange* change = nullptr);

    // Writes the edit as an IPS or BPS patch of the accepted ROM, which stays as it is, and
    // returns the edit's confirmation.
    QString writePatchFile(const RomEdit& edit, const PatchFile& patch) const;

private:
    QString writeEdit(const RomEdit& edit, RomChange* change);
    void requireRom() const;

    std::filesystem::path m_romPath;
};

#pragma once

#include "endzone_colours.h"
#include "endzone_readout.h"
#include "rom_identity.h"
#include "rom_types.h"

#include <QByteArray>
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
// front end does with it: check, read back, edit in place, write the edit as a patch. Every
// call opens the file, does its work in one step and closes it again before it returns;
// nothing of the file is kept in between. Calls that fail throw RomError and leave the ROM as
// it was.
class RomEditor {
public:
    // Full path of the accepted ROM; empty until one is accepted.
    const std::filesystem::path& RomPath() const { return m_romPath; }

    // Whether the file at path is a ROM this program edits. Reads one byte; changes nothing.
    // For OpenFailed, whyNotOpened (when given) receives the reason.
    static CheckResult checkRom(const std::filesystem::path& path, QString* whyNotOpened = nullptr);

    // Makes path the ROM that later edits write to. Call it only for a Supported file.
    void acceptRom(const std::filesystem::path& path);

    // Accepts a ROM named from outside (the command line) when checkRom finds it Supported;
    // otherwise throws RomError saying why it cannot be read.
    void openRom(const std::filesystem::path& path);

    // The edits a front end can ask for, worked out before any file is touched. A name of more
    // than nine characters is refused with a RomError.
    static RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour);
    static RomEdit nameEdit(EndzoneSide side, const QString& text);

    // Writes the colour's palette code into the side's colour bytes and returns the text that
    // confirms it.
    QString setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                             RomChange* change = nullptr);

    // Writes a name of up to nine characters, centred, into the side's end zone and returns the
    // text that confirms it. An empty name changes nothing; a longer one is refused.
    QString setEndzoneName(EndzoneSide side, const QString& text, RomChange* change = nullptr);

    // Writes the edit into the accepted ROM and returns its confirmation. When change is given
    // it receives the span written and its bytes before and after, from the same read that
    // checked the file; it stays empty when the edit changes no byte of the file.
    QString writeEdit(const RomEdit& edit, RomChange* change = nullptr);

    // Writes to over the span at first only if the span holds exactly from now, in the same one
    // step as every edit. Returns false, having written nothing, when it holds anything else.
    bool rewriteSpan(RomOffset first, const QByteArray& from, const QByteArray& to);

    // Writes the edit as an IPS or BPS patch of the accepted ROM, which stays as it is, and
    // returns the edit's confirmation.
    QString writePatchFile(const RomEdit& edit, const PatchFile& patch) const;

    // Both end zones' names and colours as the accepted ROM holds them now. Changes nothing;
    // throws RomError like the edits.
    RomReadout readEndzones() const;

    // What tells the accepted ROM from other dumps of the game: its size and checksums, with and
    // without the iNES header, and what the header says. Reads the whole file; changes nothing.
    RomIdentity identity() const;

    // The capitals an end zone draws as a letter: A to Y but W, whose tiles are all blank.
    static QString drawableCapitals();

private:
    void requireRom() const;

    std::filesystem::path m_romPath;
};

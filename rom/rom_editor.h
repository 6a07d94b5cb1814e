#pragma once

#include "endzone_colours.h"
#include "endzone_readout.h"
#include "rom_edit.h"
#include "rom_file.h"
#include "rom_types.h"

#include <QByteArray>
#include <QString>

// The program's one editing state: which ROM is being edited. Every edit opens that file,
// writes its bytes in one step and closes it again before it returns; nothing of the file is
// kept in between. Edits that fail throw RomError and leave the file as it was.
class RomEditor {
public:
    // Full path of the accepted ROM; empty until one is accepted.
    const QString& RomPath() const { return m_romPath; }

    // Whether the file at path is a ROM this program edits. Reads one byte; changes nothing.
    static CheckResult checkRom(const QString& path);

    // Makes path the ROM that later edits write to. Call it only for a Supported file.
    void acceptRom(const QString& path);

    // Writes the colour's palette code into the side's colour bytes and returns the text that
    // confirms it.
    QString setEndzoneColour(EndzoneSide side, const EndzoneColour& colour);

    // Writes a name of up to nine characters, centred, into the side's end zone and returns the
    // text that confirms it. An empty name changes nothing; a longer one is refused.
    QString setEndzoneName(EndzoneSide side, const QString& text);

    // Both end zones' names and colours as the accepted ROM holds them now. Changes nothing;
    // throws RomError like the edits.
    RomReadout readEndzones() const;

private:
    QString apply(const RomEdit& edit) const;
    void write(const RomPatch& patch) const;

    QString m_romPath;
    // m_romPath in the system's encoding, converted once when the ROM is accepted.
    QByteArray m_nativeRomPath;
};

#pragma once

#include "endzone_colours.h"
#include "endzone_readout.h"
#include "rom_edit.h"
#include "rom_file.h"
#include "rom_types.h"

#include <QByteArray>
#include <QString>

// One change written to the ROM: the span it covers and the span's bytes before and after.
struct RomChange {
    RomOffset first = 0;
    QByteArray before;
    QByteArray after;
};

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
    // confirms it. With change, what was written is put there.
    QString setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                             RomChange* change = nullptr);

    // Writes a name of up to nine characters, centred, into the side's end zone and returns the
    // text that confirms it. An empty name changes nothing (and leaves change empty); a longer
    // one is refused.
    QString setEndzoneName(EndzoneSide side, const QString& text, RomChange* change = nullptr);

    // Writes to over the span at first, only if the span holds exactly from now, in the same
    // single step as an edit. Returns false, writing nothing, when it holds anything else.
    // Throws RomError like the edits.
    bool rewriteSpan(RomOffset first, const QByteArray& from, const QByteArray& to);

    // Both end zones' names and colours as the accepted ROM holds them now. Changes nothing;
    // throws RomError like the edits.
    RomReadout readEndzones() const;

private:
    QString apply(const RomEdit& edit, RomChange* change) const;
    bool write(const RomPatch& patch, QByteArray* replaced = nullptr,
               const QByteArray* expected = nullptr) const;

    QString m_romPath;
    // m_romPath in the system's encoding, converted once when the ROM is accepted.
    QByteArray m_nativeRomPath;
};

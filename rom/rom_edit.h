#pragma once

#include "endzone_colours.h"
#include "rom_types.h"

#include <QString>

// One edit worked out but not yet written: every byte it puts into the ROM and the text that
// confirms it. The window and the command line both write (or hand out as a patch) exactly
// these bytes and show exactly this text.
struct RomEdit {
    RomPatch patch; // empty when the edit changes nothing
    QString confirmation;
};

// The bytes and the confirmation of a colour click.
RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour);

// The bytes and the confirmation of a SAVE click: the text upper-cased and centred into the
// side's end zone. An empty text changes nothing; a text of more than nine characters is
// refused with a RomError.
RomEdit nameEdit(EndzoneSide side, const QString& text);

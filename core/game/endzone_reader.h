#pragma once

#include "game/endzone_readout.h"
#include "game/rom_types.h"

// Both end zones as an image of the ROM holds them; bytes holds the file from offset first on
// (0 for a whole image). Throws RomError when the bytes do not cover both end zones.
RomReadout readEndzonesFrom(BytesView bytes, RomOffset first = 0);

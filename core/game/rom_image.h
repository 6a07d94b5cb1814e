#pragma once

#include "game/rom_types.h"

// The ROM image that results when every byte of patch is put into image: the same bytes the
// file writer puts into the file. Throws RomError when an offset lies outside the image.
Bytes patchedImage(Bytes image, const RomPatch& patch);

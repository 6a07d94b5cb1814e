#pragma once

#include "rom_types.h"

#include <QByteArray>

// The ROM image that results when every byte of patch is put into image: the same bytes the
// file writer puts into the file. Throws RomError when an offset lies outside the image.
QByteArray patchedImage(QByteArray image, const RomPatch& patch);

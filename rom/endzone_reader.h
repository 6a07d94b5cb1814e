#pragma once

#include "endzone_readout.h"
#include "rom_types.h"

#include <QByteArray>

#include <filesystem>

// Both end zones as an image of the ROM holds them; bytes holds the file from offset first on
// (0 for a whole image). Throws RomError when the bytes do not cover both end zones.
RomReadout readEndzonesFrom(const QByteArray& bytes, RomOffset first = 0);

// Reads both end zones' names and colours from the ROM at path. Opens the file once, read-only,
// reads the one region that holds both sides' bytes in a single read, and never writes. Throws
// RomError, with the same one-line messages as the writers, when the file cannot be opened, is
// not a regular file, is too short or holds no signature.
RomReadout readEndzones(const std::filesystem::path& path);

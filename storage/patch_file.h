#pragma once

#include "base/bytes.h"

#include <filesystem>

// Writes a patch's bytes to the file at target as one step: into a new file beside it that takes
// target's place only once every byte is on the disk, so that a failure leaves no half file
// (and an older file at target as it was). A file already there is replaced only when replace
// is true. Throws RomError, with nothing changed, when the file exists and replace is false, or
// when it cannot be written.
void savePatchFile(const std::filesystem::path& target, BytesView bytes, bool replace);

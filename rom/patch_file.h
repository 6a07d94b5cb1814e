#pragma once

#include <QByteArray>
#include <filesystem>

// Writes a patch's bytes to the file at path as one step: into a new file beside it that takes
// the path's place only once every byte is on the disk, so that a failure leaves no half file
// (and an older file at path as it was). A file already at path is replaced only when replace
// is true. Throws RomError, with nothing changed, when the file exists and replace is false, or
// when it cannot be written.
void savePatchFile(const std::filesystem::path& path, const QByteArray& bytes, bool replace);

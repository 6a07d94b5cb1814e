#pragma once

#include <filesystem>

// The name of a ROM's journal in the journal folder: the ROM's file name (shortened where it
// would make the name longer than any file system takes), a hash of its canonical path, and
// ".journal".
std::filesystem::path journalFileName(const std::filesystem::path& romPath);

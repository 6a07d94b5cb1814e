#pragma once

#include <filesystem>
#include <string>

// A path as the program's messages quote it (UTF-8).

// The path as text, as the user gave it.
std::string pathText(const std::filesystem::path& path);

// The path with the system's separators, every control character written as an escape
// (shownText), so that a file name cannot break a message into two lines or turn the text
// around it.
std::string shownPath(const std::filesystem::path& path);

#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

// The program's sentences are patterns with numbered places, "%1" to "%9", each filled with
// one of the texts given, in one pass: a text that itself holds "%2" is never filled again.
// A place without a text stays as it is. Texts are UTF-8.
std::string fillIn(std::string_view pattern, std::initializer_list<std::string_view> texts);

// A number in upper-case hexadecimal, with leading zeros up to width digits: "2D", "0x2C68F"
// without its "0x".
std::string hexDigits(std::uint64_t value, int width = 1);

// The texts joined, with separator between each two.
std::string joined(const std::vector<std::string>& texts, std::string_view separator);

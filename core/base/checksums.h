#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The CRC-32 of the bytes, zlib's crc32() (the one of ZIP, PNG and the ROM catalogues).
std::uint32_t crc32Of(std::string_view bytes);

// The SHA-1 of the bytes as 40 lower-case hex digits.
std::string sha1HexOf(std::string_view bytes);

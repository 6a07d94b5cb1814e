#pragma once

#include "base/bytes.h"

#include <cstdint>
#include <optional>
#include <string>

// What tells one dump of a game from another: the whole file's size and checksums, the same
// checksums without the 16-byte iNES header (as ROM catalogues list them), and what the header
// says of the cartridge.
struct RomIdentity {
    // What the iNES header says: the program and character ROM sizes in bytes, and the mapper.
    struct Header {
        std::int64_t programRomSize = 0;   // byte 4, in 16 KiB units
        std::int64_t characterRomSize = 0; // byte 5, in 8 KiB units
        int mapper = 0;                    // high nibbles of bytes 7 and 6
    };

    std::int64_t fileSize = 0;
    std::uint32_t crc32 = 0;
    std::string sha1; // 40 lower-case hex digits
    // Without the first 16 bytes when they are an iNES header ("NES" and 0x1A); otherwise the
    // same as the whole file's.
    std::uint32_t crc32WithoutHeader = 0;
    std::string sha1WithoutHeader;
    std::optional<Header> header; // none when the file does not begin with an iNES header
};

inline constexpr std::int64_t kInesHeaderSize = 16;

RomIdentity romIdentity(BytesView image);

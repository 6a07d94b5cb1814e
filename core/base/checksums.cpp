#include "base/checksums.h"

#include <sha1.h>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <bit>

// sha1.c finds no BYTE_ORDER in the system's headers here (glibc's, emscripten's), and then reads
// its input as little-endian words: right on little-endian machines alone.
static_assert(std::endian::native == std::endian::little,
              "third_party/sha1/sha1.c needs BYTE_ORDER defined on a big-endian machine");

std::uint32_t crc32Of(std::string_view bytes) {
    return static_cast<std::uint32_t>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

std::string sha1HexOf(std::string_view bytes) {
    SHA1_CTX context;
    SHA1Init(&context);
    // SHA1Update takes at most 4 GiB less one byte at a time.
    constexpr std::size_t kLargestPiece = 1U << 30;
    while (!bytes.empty()) {
        const std::size_t piece = std::min(bytes.size(), kLargestPiece);
        SHA1Update(&context, reinterpret_cast<const unsigned char*>(bytes.data()),
                   static_cast<std::uint32_t>(piece));
        bytes.remove_prefix(piece);
    }
    std::array<unsigned char, 20> digest{};
    SHA1Final(digest.data(), &context);
    constexpr char kDigits[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(2 * digest.size());
    for (const unsigned char byte : digest) {
        hex.push_back(kDigits[byte >> 4]);
        hex.push_back(kDigits[byte & 0x0F]);
    }
    return hex;
}

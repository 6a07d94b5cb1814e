/*
 * Computes the size, CRC-32 and SHA-1 of the whole image, then again over the body after the
 * 16-byte iNES header when the file starts with one, decoding that header's ROM sizes and mapper.
 */
#include "game/rom_identity.h"

#include "base/checksums.h"

RomIdentity romIdentity(BytesView image) {
    RomIdentity identity;
    identity.fileSize = static_cast<std::int64_t>(image.size());
    identity.crc32 = crc32Of(image);
    identity.sha1 = sha1HexOf(image);
    BytesView body = image;
    // The length and the four magic bytes must both match; otherwise body stays the whole image
    // and the checksums without the header equal the whole-file ones.
    if (static_cast<std::int64_t>(image.size()) >= kInesHeaderSize &&
        image.substr(0, 4) == BytesView("NES\x1A", 4)) {
        auto byteAt = [&](int at) { return static_cast<std::uint8_t>(image[std::size_t(at)]); };
        // For example, byte 4 = 8 gives 128 KiB of program ROM; bytes 7 = 0x10 and 6 = 0x40 give
        // mapper 0x10 | 0x04 = 0x14.
        identity.header = RomIdentity::Header{std::int64_t{byteAt(4)} * 16 * 1024,
                                              std::int64_t{byteAt(5)} * 8 * 1024,
                                              (byteAt(7) & 0xF0) | (byteAt(6) >> 4)};
        body = body.substr(kInesHeaderSize);
    }
    identity.crc32WithoutHeader = crc32Of(body);
    identity.sha1WithoutHeader = sha1HexOf(body);
    return identity;
}

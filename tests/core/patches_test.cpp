// The IPS and BPS patches of edits: applied by the tests' own appliers, each gives exactly the
// edited image, and the smallest cases give the bytes the formats prescribe.
#include "base/checksums.h"
#include "base/rom_error.h"
#include "core_check.h"
#include "core_image.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"

#include <cstdint>

namespace {

// Reads `count` bytes starting at `at`, high byte first: the bytes 01 02 give 0x0102.
std::uint64_t bigEndian(BytesView bytes, std::size_t at, int count) {
    std::uint64_t value = 0;
    for (int i = 0; i < count; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + std::size_t(i)]);
    return value;
}

// An IPS applier: records until "EOF", RLE records for size 0.
Bytes applyIps(Bytes image, BytesView patch) {
    // Skips the five bytes of the "PATCH" header.
    std::size_t at = 5;
    while (patch.substr(at, 3) != "EOF") {
        // Each record opens with a three-byte offset and a two-byte size.
        const auto offset = static_cast<std::size_t>(bigEndian(patch, at, 3));
        const auto size = static_cast<std::size_t>(bigEndian(patch, at + 3, 2));
        at += 5;
        // A size of 0 marks an RLE record: two more bytes give the run's length, and one byte
        // follows as its value.
        const std::size_t count = size ? size : static_cast<std::size_t>(bigEndian(patch, at, 2));
        // Grows the image when a record writes past its end.
        if (image.size() < offset + count)
            image.resize(offset + count);
        for (std::size_t i = 0; i < count; ++i)
            image[offset + i] = size ? patch[at + i] : patch[at + 2];
        // The body of an RLE record is always three bytes: the length and the value.
        at += size ? size : 3;
    }
    return image;
}

// Decodes a BPS number: seven bits a byte, low bits first, and a set top bit marks the last byte.
// Adding `shift` after each byte that is not the last gives every value one encoding: 00 80
// decodes to 0, then 128, then 128 + 0.
std::uint64_t number(BytesView bytes, std::size_t& at) {
    std::uint64_t value = 0;
    std::uint64_t shift = 1;
    for (;;) {
        const auto byte = static_cast<unsigned char>(bytes[at++]);
        value += (byte & 0x7F) * shift;
        if (byte & 0x80)
            return value;
        shift <<= 7;
        value += shift;
    }
}

// A BPS applier, which also checks the three checksums at the end.
Bytes applyBps(BytesView source, BytesView patch, bool& checksumsHold) {
    std::size_t at = 4;
    // The source size is read only to move past it.
    number(patch, at);
    Bytes target(static_cast<std::size_t>(number(patch, at)), '\0');
    // Skips the metadata, whose length comes first.
    at += static_cast<std::size_t>(number(patch, at)); // metadata
    std::size_t out = 0;
    std::int64_t sourceCopy = 0;
    std::int64_t targetCopy = 0;
    // The patch's last 12 bytes are the three CRC32s, so commands stop before them.
    while (at < patch.size() - 12) {
        const std::uint64_t action = number(patch, at);
        // The low two bits choose the command and the rest is the length minus one: 0x08 gives
        // command 0 with length 3.
        const auto length = static_cast<std::size_t>((action >> 2) + 1);
        const auto signedOffset = [&] {
            const std::uint64_t n = number(patch, at);
            // The low bit is the sign and the rest the size: 5 gives -2.
            return (n & 1 ? -1 : 1) * static_cast<std::int64_t>(n >> 1);
        };
        switch (action & 3) {
        case 0:
            // Command 0 copies source bytes at the same position the output has reached.
            for (std::size_t i = 0; i < length; ++i, ++out)
                target[out] = source[out];
            break;
        case 1:
            for (std::size_t i = 0; i < length; ++i, ++out)
                target[out] = patch[at++];
            break;
        case 2:
            // Command 2 moves its own cursor into the source by a relative offset, which carries
            // over to the next such command.
            sourceCopy += signedOffset();
            for (std::size_t i = 0; i < length; ++i, ++out)
                target[out] = source[static_cast<std::size_t>(sourceCopy++)];
            break;
        default:
            targetCopy += signedOffset();
            for (std::size_t i = 0; i < length; ++i, ++out)
                target[out] = target[static_cast<std::size_t>(targetCopy++)];
        }
    }
    const auto crcAt = [&](std::size_t from) {
        std::uint32_t value = 0;
        // The CRCs are stored low byte first.
        for (int i = 3; i >= 0; --i)
            value = value << 8 | static_cast<unsigned char>(patch[from + std::size_t(i)]);
        return value;
    };
    const std::size_t end = patch.size();
    // The last CRC covers the whole patch except its own four bytes.
    checksumsHold = crcAt(end - 12) == crc32Of(source) && crcAt(end - 8) == crc32Of(target) &&
                    crcAt(end - 4) == crc32Of(patch.substr(0, end - 4));
    return target;
}

} // namespace

CORE_TEST(patchesOfEditsGiveTheEditedImage) {
    const Bytes original = blankImage();
    // Edits on both sides, plus an empty patch whose target equals the original.
    const RomPatch edits[] = {
        namePatch(EndzoneSide::Left, prepareName(U"BEARS")),
        namePatch(EndzoneSide::Right, prepareName(U"LIONS.")),
        colourPatch(EndzoneSide::Left, kEndzoneColours[5]),
        colourPatch(EndzoneSide::Right, kEndzoneColours[11]),
        {},
    };
    int row = 0;
    for (const RomPatch& edit : edits) {
        const Bytes target = patchedImage(original, edit);
        const std::string name = "edit " + std::to_string(row++);
        CHECK_EQUAL_ROW(applyIps(original, makeIpsPatch(original, target)), target, name);
        bool checksumsHold = false;
        CHECK_EQUAL_ROW(applyBps(original, makeBpsPatch(original, target), checksumsHold), target,
                        name);
        CHECK(checksumsHold);
    }
}

CORE_TEST(smallestPatchesAreTheFormatsOwn) {
    // Identical images give only the header and the end marker.
    CHECK_EQUAL(makeIpsPatch("abc", "abc"), Bytes("PATCHEOF"));
    // One changed byte at offset 1: offset 00 00 01, size 00 01, then X. The length is given
    // because the bytes hold zeros.
    CHECK_EQUAL(makeIpsPatch("abc", "aXc"), Bytes("PATCH\0\0\1\0\1XEOF", 14));
    // A run of one byte is an RLE record where that is shorter.
    CHECK_EQUAL(makeIpsPatch(Bytes(20, 'a'), Bytes(20, 'b')), Bytes("PATCH\0\0\0\0\0\0\x14"
                                                                    "bEOF",
                                                                    16));
    bool refused = false;
    try {
        // A target shorter than its source is refused with a RomError.
        makeIpsPatch("abcd", "abc");
    } catch (const RomError&) {
        refused = true;
    }
    CHECK(refused);
    const Bytes bps = makeBpsPatch("abc", "abc");
    // "BPS1", source size 3 (0x83), target size 3 (0x83), no metadata (0x80), then action 0x88:
    // command 0 with length (8 >> 2) + 1 = 3, copying all of the source.
    CHECK_EQUAL(bps.substr(0, 8), Bytes("BPS1\x83\x83\x80\x88", 8));
}

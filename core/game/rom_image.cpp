/*
 * Writes each byte of a patch into the image passed by value and returns the changed image.
 */
#include "game/rom_image.h"

#include "base/rom_error.h"
#include "base/text_fill.h"

Bytes patchedImage(Bytes image, const RomPatch& patch) {
    for (const BytePatch& byte : patch) {
        // Offsets are checked one at a time, so a bad offset throws after earlier bytes were
        // already set in this local image.
        if (byte.offset < 0 || byte.offset >= static_cast<RomOffset>(image.size()))
            throw RomError("The rom image ends before offset 0x" +
                           hexDigits(static_cast<std::uint64_t>(byte.offset)) + ".");
        image[static_cast<std::size_t>(byte.offset)] = static_cast<char>(byte.value);
    }
    return image;
}

#pragma once

// A synthetic ROM image for the core's tests: long enough for every edit, with the signature
// byte, both names written blank and both colours gray.

#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "game/rom_image.h"
#include "game/rom_layout.h"

inline Bytes blankImage() {
    Bytes image(static_cast<std::size_t>(kEditableRomSize + 16), '\x5A');
    image[static_cast<std::size_t>(SignatureOffset)] = static_cast<char>(SignatureByte);
    for (const EndzoneSide side : kEndzoneSides) {
        image = patchedImage(image, namePatch(side, prepareName(U" ")));
        image = patchedImage(image, colourPatch(side, kEndzoneColours[0]));
    }
    return image;
}

// The end zones' bytes of an image, as the editor reads them.
inline Bytes endzonesOf(const Bytes& image) {
    return image.substr(static_cast<std::size_t>(kEndzonesSpan.first),
                        static_cast<std::size_t>(kEndzonesSpan.length()));
}

/*
 * Puts each patch byte into the image in order and returns the result.
 */
#include "rom_image.h"

#include "rom_error.h"

QByteArray patchedImage(QByteArray image, const RomPatch& patch) {
    for (const BytePatch& byte : patch) {
        // An out-of-range offset throws, so no partly patched image is returned.
        if (byte.offset < 0 || byte.offset >= image.size())
            throw RomError(QStringLiteral("The rom image ends before offset 0x%1.")
                               .arg(QString::number(byte.offset, 16).toUpper()));
        image[byte.offset] = static_cast<char>(byte.value);
    }
    return image;
}

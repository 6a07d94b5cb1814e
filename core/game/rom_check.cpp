/*
 * Builds the refusal texts for files that cannot be read or changed, and checks an image's length
 * before its signature byte, so a short file is reported as too short.
 */
#include "game/rom_check.h"

#include "base/text_fill.h"
#include "game/rom_layout.h"

std::string romRefusal(bool change, std::string_view shownFile, std::string_view why) {
    return fillIn("Could not %1 \"%2\": %3.", {change ? "change" : "read", shownFile, why});
}

std::string tooShortReason() {
    return "the file is too short to be a Tecmo Super Bowl rom";
}

std::string notTheGameReason() {
    return "it is not a Tecmo Super Bowl rom";
}

std::string tooLargeReason() {
    return "the file is too large to be a Tecmo Super Bowl rom";
}

bool hasSignature(BytesView image) {
    return std::ssize(image) > SignatureOffset &&
           static_cast<unsigned char>(image[SignatureOffset]) == SignatureByte;
}

std::optional<std::string> imageProblem(BytesView image) {
    // kEditableRomSize lies past the signature offset, so any image that passes this check also
    // holds the signature byte.
    if (std::ssize(image) < kEditableRomSize)
        return tooShortReason();
    if (!hasSignature(image))
        return notTheGameReason();
    return std::nullopt;
}

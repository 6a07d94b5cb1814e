// The edits a front end asks for, read back as the readout reads the ROM: every name the writer
// takes comes back as the name it shows, every colour as its colour, and the words confirm it.
#include "base/rom_error.h"
#include "core_check.h"
#include "core_image.h"
#include "game/endzone_glyphs.h"
#include "game/endzone_reader.h"

#include <string>

namespace {

// What the readout shows of a name written with the writer.
std::string nameReadBack(EndzoneSide side, const std::string& text) {
    // Upper-cases the text before preparing it, as a front end would, then writes it onto a fresh
    // blank image, so each row starts from the same bytes.
    const RomPatch patch = namePatch(side, prepareName(upperCaseName(text)));
    const Bytes image = patchedImage(blankImage(), patch);
    const NameReadout read = readEndzonesFrom(image).side(side).name;
    // The marker keeps an unreadable name apart from an empty one, which reads back as "".
    return read.readable ? read.name : "(unreadable)";
}

} // namespace

CORE_TEST(namesReadBackAsTheyShow) {
    const struct {
        const char* text;
        const char* shown; // W, Z, digits and what has no letter show as blanks
    } rows[] = {
        {"BEARS", "BEARS"},
        {"lions", "LIONS"},
        {"A", "A"},
        {"AB", "AB"},
        {"ABCDEFGHI", "ABCDEFGHI"},
        {"JKLMNOPQ", "JKLMNOPQ"},
        {"R.S.T.U.", "R.S.T.U."},
        {"VXY", "VXY"},
        {"WOLF", "OLF"},
        {"BE AR", "BE AR"},
        {"ZEBRA", "EBRA"},
        {"49ERS", "ERS"},
        {"\xC3\xA9T\xC3\xA9", "T"}, // é upper-cases to É, which has no letter
        {"", ""},
    };
    // Each row is checked on both sides, and a failure is labelled with the side and the text
    // typed.
    for (const auto& row : rows)
        for (const EndzoneSide side : kEndzoneSides)
            CHECK_EQUAL_ROW(nameReadBack(side, row.text), std::string(row.shown),
                            std::string(sideName(side)) + " " + row.text);
}

CORE_TEST(nameEditsTouchOnlyTheirSide) {
    const Bytes before = blankImage();
    const Bytes after = patchedImage(before, namePatch(EndzoneSide::Left, prepareName(U"BEARS")));
    const RomSpan left = nameSpan(EndzoneSide::Left);
    // Every byte that changed must lie inside the left name's span; the bounds are inclusive, so
    // the span's last byte counts as inside.
    for (std::size_t i = 0; i < before.size(); ++i)
        if (before[i] != after[i])
            CHECK(static_cast<RomOffset>(i) >= left.first &&
                  static_cast<RomOffset>(i) <= left.last);
    // Without this the loop above would also pass for an edit that changed nothing.
    CHECK(before != after);
}

CORE_TEST(coloursReadBackAndConfirm) {
    for (const EndzoneColour& colour : kEndzoneColours)
        for (const EndzoneSide side : kEndzoneSides) {
            // Starts from a blank image each time, so the other side is still the gray that
            // blankImage writes.
            const Bytes image = patchedImage(blankImage(), colourPatch(side, colour));
            const ColourReadout read = readEndzonesFrom(image).side(side).colour;
            CHECK_EQUAL_ROW(std::string(read.colour ? read.colour->name : "(none)"),
                            std::string(colour.name), colour.name);
            // The other side keeps its gray.
            const EndzoneSide other =
                side == EndzoneSide::Left ? EndzoneSide::Right : EndzoneSide::Left;
            // The first entry of kEndzoneColours is the gray that blankImage writes on both sides.
            CHECK(readEndzonesFrom(image).side(other).colour.colour == kEndzoneColours.data());
        }
    // Entry 1 is the colour whose name this confirmation shows as light blue.
    CHECK_EQUAL(colourConfirmation(EndzoneSide::Left, kEndzoneColours[1]),
                std::string("The Color for the left endzone has been changed to light blue."));
}

CORE_TEST(confirmationsSayWhatWasWritten) {
    CHECK_EQUAL(nameConfirmation(EndzoneSide::Left, upperCaseName("bears")),
                std::string("The left endzone name has been changed to BEARS."));
    // The literal is split so that the "e" is not read as more hex digits of the escape. The
    // expected text keeps the ß bytes as they are, and upper-cases only the e.
    CHECK_EQUAL(nameConfirmation(EndzoneSide::Right, upperCaseName("stra\xC3\x9F"
                                                                   "e")),
                std::string("The right endzone name has been changed to STRA\xC3\x9F"
                            "E."));
    // An empty name is reported as no change rather than as a name.
    CHECK_EQUAL(nameConfirmation(EndzoneSide::Right, U""),
                std::string("No changes were made to the right endzone."));
}

CORE_TEST(sidesAndColoursAreNamed) {
    // Side names match regardless of case: "Left" and "RIGHT" both resolve.
    CHECK(sideNamed("Left") == EndzoneSide::Left);
    CHECK(sideNamed("RIGHT") == EndzoneSide::Right);
    CHECK(!sideNamed("middle"));
    CHECK(colourNamed("Dark Red") == &kEndzoneColours[8]);
    // A colour can also be named by its palette code, in lower-case hex, here giving the first
    // entry.
    CHECK(colourNamed("0x2d") == kEndzoneColours.data());
    CHECK(colourNamed("0x3B") == nullptr);
    CHECK_EQUAL(paletteCodeText(0x02), std::string("0x02"));
    // W and Z are missing, matching the blanks in the read-back table.
    CHECK_EQUAL(drawableCapitals(), std::string("ABCDEFGHIJKLMNOPQRSTUVXY"));
}

CORE_TEST(shortImagesAreRefused) {
    bool refused = false;
    try {
        // At 100 bytes the image cannot hold both end zones, so reading throws rather than
        // returning a readout.
        readEndzonesFrom(Bytes(100, '\0'));
    } catch (const RomError& error) {
        refused = error.message() == "The rom image is too short to hold both end zones.";
    }
    CHECK(refused);
    refused = false;
    try {
        // The patch starts at 0x20, past the end of a 16-byte image, so applying it throws.
        patchedImage(Bytes(16, '\0'), {{0x20, 1}});
    } catch (const RomError& error) {
        refused = error.message() == "The rom image ends before offset 0x20.";
    }
    CHECK(refused);
}

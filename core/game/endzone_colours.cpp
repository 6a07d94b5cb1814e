/*
 * Finds entries of the twelve-colour list by palette code or by typed text, and formats codes as
 * "0x" plus two hex digits.
 */
#include "game/endzone_colours.h"

#include "base/text_fill.h"
#include "base/word_match.h"

const EndzoneColour* colourWithCode(PaletteCode code) {
    for (const EndzoneColour& colour : kEndzoneColours)
        if (colour.code == code)
            return &colour;
    return nullptr;
}

std::string paletteCodeText(PaletteCode code) {
    return "0x" + hexDigits(code, 2);
}

const EndzoneColour* colourNamed(std::string_view text) {
    for (const EndzoneColour& colour : kEndzoneColours) {
        // Both the name and the code text are tried for each colour, so "Light Blue" and "0x21"
        // find the same entry; the first match in list order wins.
        if (namesWord(text, colour.name) || namesWord(text, paletteCodeText(colour.code)))
            return &colour;
    }
    return nullptr;
}

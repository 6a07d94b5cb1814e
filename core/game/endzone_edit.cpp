#include "game/endzone_edit.h"

#include "base/rom_error.h"
#include "base/shown_text.h"
#include "base/text_fill.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"

#include <string>

namespace {

// A refused name is quoted up to this many characters: enough to recognise it, while a text
// pasted by mistake (a whole page) cannot make the message run off the screen.
constexpr int kQuotedNameLength = 20;

} // namespace

RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return {colourPatch(side, colour), colourConfirmation(side, colour)};
}

RomEdit nameEdit(EndzoneSide side, std::string_view text) {
    const std::u32string name = upperCaseName(text);
    if (name.size() > std::size_t{kMaxNameLength})
        throw RomError(fillIn("The name \"%1\" has %2 characters; an end zone name can have at "
                              "most %3.",
                              {shownExcerpt(text, kQuotedNameLength), std::to_string(name.size()),
                               std::to_string(kMaxNameLength)}));
    RomEdit edit{{}, nameConfirmation(side, name)};
    if (!name.empty())
        edit.patch = namePatch(side, prepareName(name));
    return edit;
}

#include "rom_edit.h"

#include "endzone_name.h"
#include "message_text.h"
#include "rom_error.h"

namespace {

// A refused name is quoted up to this many characters: enough to recognise it, while a text
// pasted by mistake (a whole page) cannot make the message run off the screen.
constexpr int kQuotedNameLength = 20;

} // namespace

RomEdit colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return {colourPatch(side, colour), colourConfirmation(side, colour)};
}

RomEdit nameEdit(EndzoneSide side, const QString& text) {
    const std::u32string name = upperCaseName(text);
    if (name.size() > std::size_t{kMaxNameLength})
        throw RomError(QStringLiteral("The name \"%1\" has %2 characters; an end zone name can "
                                      "have at most %3.")
                           .arg(shownExcerpt(text, kQuotedNameLength), QString::number(name.size()),
                                QString::number(kMaxNameLength)));
    RomEdit edit{{}, nameConfirmation(side, name)};
    if (!name.empty())
        edit.patch = namePatch(side, prepareName(name));
    return edit;
}

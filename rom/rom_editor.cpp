#include "rom_editor.h"

#include "endzone_name.h"
#include "rom_error.h"

CheckResult RomEditor::checkRom(const QString& path) {
    return checkRomFile(path);
}

void RomEditor::acceptRom(const QString& path) {
    m_romPath = path;
}

QString RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour) {
    write(colourPatch(side, colour));
    return colourConfirmation(side, colour);
}

QString RomEditor::setEndzoneName(EndzoneSide side, const QString& text) {
    const std::u32string name = upperCaseName(text);
    if (name.size() > std::size_t{kMaxNameLength})
        throw RomError(
            QStringLiteral("The name \"%1\" has %2 characters; an end zone name can "
                           "have at most %3.")
                .arg(text, QString::number(name.size()), QString::number(kMaxNameLength)));
    if (!name.empty())
        write(namePatch(side, prepareName(name)));
    return nameConfirmation(side, name);
}

void RomEditor::write(const RomPatch& patch) const {
    if (m_romPath.isEmpty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
    writePatch(m_romPath, patch);
}

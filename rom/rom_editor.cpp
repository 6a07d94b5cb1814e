#include "rom_editor.h"

#include "rom_error.h"

#include <QFile>

CheckResult RomEditor::checkRom(const QString& path) {
    return checkRomFile(path);
}

void RomEditor::acceptRom(const QString& path) {
    m_romPath = path;
    m_nativeRomPath = QFile::encodeName(path);
}

QString RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour) {
    return apply(colourEdit(side, colour));
}

QString RomEditor::setEndzoneName(EndzoneSide side, const QString& text) {
    return apply(nameEdit(side, text));
}

RomReadout RomEditor::readEndzones() const {
    if (m_romPath.isEmpty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
    return ::readEndzones(m_romPath, m_nativeRomPath);
}

QString RomEditor::apply(const RomEdit& edit) const {
    if (!edit.patch.empty())
        write(edit.patch);
    return edit.confirmation;
}

void RomEditor::write(const RomPatch& patch) const {
    if (m_romPath.isEmpty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
    writePatch(m_romPath, m_nativeRomPath, patch);
}

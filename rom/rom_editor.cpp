#include "rom_editor.h"

#include "rom_error.h"

#include <QFile>

#include <algorithm>

CheckResult RomEditor::checkRom(const QString& path) {
    return checkRomFile(path);
}

void RomEditor::acceptRom(const QString& path) {
    m_romPath = path;
    m_nativeRomPath = QFile::encodeName(path);
}

QString RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                                    RomChange* change) {
    return apply(colourEdit(side, colour), change);
}

QString RomEditor::setEndzoneName(EndzoneSide side, const QString& text, RomChange* change) {
    return apply(nameEdit(side, text), change);
}

bool RomEditor::rewriteSpan(RomOffset first, const QByteArray& from, const QByteArray& to) {
    if (from.size() != to.size())
        return false;
    RomPatch patch;
    for (qsizetype i = 0; i < to.size(); ++i)
        patch.push_back({first + i, static_cast<std::uint8_t>(to[i])});
    return write(patch, nullptr, &from);
}

RomReadout RomEditor::readEndzones() const {
    if (m_romPath.isEmpty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
    return ::readEndzones(m_romPath, m_nativeRomPath);
}

QString RomEditor::apply(const RomEdit& edit, RomChange* change) const {
    if (edit.patch.empty())
        return edit.confirmation;
    QByteArray before;
    write(edit.patch, change ? &before : nullptr);
    if (change) {
        RomOffset first = edit.patch.front().offset;
        for (const BytePatch& byte : edit.patch)
            first = std::min(first, byte.offset);
        QByteArray after = before;
        for (const BytePatch& byte : edit.patch)
            after[byte.offset - first] = static_cast<char>(byte.value);
        *change = {first, before, after};
    }
    return edit.confirmation;
}

bool RomEditor::write(const RomPatch& patch, QByteArray* replaced,
                      const QByteArray* expected) const {
    if (m_romPath.isEmpty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
    return writePatch(m_romPath, m_nativeRomPath, patch, replaced, expected);
}

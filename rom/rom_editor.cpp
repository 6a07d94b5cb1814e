#include "rom_editor.h"

#include "bps_patch.h"
#include "endzone_colour_writer.h"
#include "endzone_name.h"
#include "ips_patch.h"
#include "message_text.h"
#include "patch_file.h"
#include "rom_error.h"
#include "rom_file.h"
#include "rom_image.h"

#include <QFileInfo>

namespace {

// A refused name is quoted up to this many characters: enough to recognise it, while a text
// pasted by mistake (a whole page) cannot make the message run off the screen.
constexpr int kQuotedNameLength = 20;

} // namespace

void RomEditor::acceptRom(const std::filesystem::path& path) {
    m_romPath = path;
}

RomCheck RomEditor::openRom(const std::filesystem::path& path) {
    RomCheck check = ::checkRom(path);
    if (check.result == CheckResult::Supported)
        acceptRom(path);
    return check;
}

RomEdit RomEditor::colourEdit(EndzoneSide side, const EndzoneColour& colour) {
    return {colourPatch(side, colour), colourConfirmation(side, colour)};
}

RomEdit RomEditor::nameEdit(EndzoneSide side, const QString& text) {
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

QString RomEditor::setEndzoneColour(EndzoneSide side, const EndzoneColour& colour,
                                    RomChange* change) {
    return writeEdit(colourEdit(side, colour), change);
}

QString RomEditor::setEndzoneName(EndzoneSide side, const QString& text, RomChange* change) {
    return writeEdit(nameEdit(side, text), change);
}

QString RomEditor::writeEdit(const RomEdit& edit, RomChange* change) {
    if (change)
        *change = {};
    if (!edit.patch.empty()) {
        requireRom();
        writePatch(m_romPath, edit.patch, change);
    }
    return edit.confirmation;
}

QString RomEditor::writePatchFile(const RomEdit& edit, const PatchFile& patch) const {
    requireRom();
    const QByteArray original = readRomImage(m_romPath);
    const QFileInfo patchInfo(patch.path);
    if (patchInfo.exists() &&
        patchInfo.canonicalFilePath() == QFileInfo(m_romPath).canonicalFilePath())
        throw RomError(
            QStringLiteral("The patch file \"%1\" is the rom itself.").arg(pathText(patch.path)));
    const QByteArray target = patchedImage(original, edit.patch);
    savePatchFile(patch.path,
                  patch.format == PatchFile::Format::Ips ? makeIpsPatch(original, target)
                                                         : makeBpsPatch(original, target),
                  patch.replace);
    return edit.confirmation;
}

void RomEditor::requireRom() const {
    if (m_romPath.empty())
        throw RomError(QStringLiteral("No Tecmo Super Bowl rom is open."));
}

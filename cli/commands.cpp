#include "commands.h"

#include "base/rom_error.h"
#include "console.h"
#include "game/endzone_reader.h"
#include "game/rom_identity.h"
#include "history_text.h"
#include "identity_text.h"
#include "readout_text.h"
#include "storage/qt_text.h"
#include "storage/rom_file.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The core's editor on the ROM named on the command line. What opening the ROM found goes to
// stderr at once; what the core has to say after the command's edits or steps, when the
// editor goes, whether the command succeeded or not.
class CommandLineEditor {
public:
    // Throws RomError saying why the file cannot be edited. Reading: the command only reads,
    // and never writes the ROM or its history.
    explicit CommandLineEditor(const QString& rom,
                               RomEditor::OpenFor purpose = RomEditor::OpenFor::OneChange) {
        const RomCheck check = m_editor.openRom(QFileInfo(rom).filesystemFilePath(), purpose);
        if (check.result != CheckResult::Supported)
            throw RomError(check.refusal);
        printToUser(qtLines(check.notices));
    }
    ~CommandLineEditor() { printToUser(qtLines(m_editor.takeNotices())); }
    CommandLineEditor(const CommandLineEditor&) = delete;
    CommandLineEditor& operator=(const CommandLineEditor&) = delete;

    RomEditor* operator->() { return &m_editor; }

private:
    RomEditor m_editor{FrontEnd::CommandLine};
};

// A JSON object as --json prints it: on one line.
QString jsonLine(const QJsonObject& object) {
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace

CommandOutput showCommand(const QStringList& args, bool json) {
    if (args.size() != 1)
        throw UsageError{QStringLiteral("show takes one ROM")};
    // Opening the ROM only reads it: a change cut off half written is told of, and left for
    // the next change to put back.
    CommandLineEditor opened(args[0], RomEditor::OpenFor::Reading);
    // One read of the whole file, through the file opening it checked, gives both the end
    // zones and what identifies the file.
    const Bytes image = opened->romImage();
    const RomReadout readout = readEndzonesFrom(image);
    const RomIdentity identity = romIdentity(image);
    if (!json)
        return {readoutLines(readout) + identityLines(identity)};
    QJsonObject object = readoutJson(readout);
    object.insert(QStringLiteral("file"), identityJson(identity));
    return {jsonLine(object)};
}

CommandOutput checkCommand(const QStringList& args) {
    if (args.size() != 1)
        throw UsageError{QStringLiteral("check takes one ROM")};
    const RomCheck check = checkRom(QFileInfo(args[0]).filesystemFilePath());
    switch (check.result) {
    case CheckResult::Supported:
        return {QStringLiteral("supported\n")};
    case CheckResult::NotSupported:
        return {QStringLiteral("not supported\n"), Failed};
    case CheckResult::OpenFailed:
        break;
    }
    return {QStringLiteral("cannot open: %1\n").arg(qtText(check.whyNotOpened)), Failed};
}

CommandOutput editCommand(EditKind kind, const QStringList& args,
                          const std::optional<PatchFile>& patch) {
    const bool name = kind == EditKind::Name;
    if (args.size() != 3)
        throw UsageError{QStringLiteral("%1 takes left or right, %2 and a ROM")
                             .arg(name ? QStringLiteral("name") : QStringLiteral("colour"),
                                  name ? QStringLiteral("TEXT") : QStringLiteral("COLOUR"))};
    const std::optional<EndzoneSide> side = sideNamed(utf8Text(args[0]));
    if (!side)
        throw UsageError{QStringLiteral("unknown side \"%1\" (left or right)").arg(args[0])};
    const std::string text = utf8Text(args[1]);
    const EndzoneColour* colour = name ? nullptr : colourNamed(text);
    if (!name && !colour)
        throw UsageError{
            QStringLiteral("unknown colour \"%1\" (qob-cli colours lists them)").arg(args[1])};

    // The edit as the window works it out; a name of more than nine characters is refused
    // here, before the ROM is opened.
    const RomEdit edit =
        name ? RomEditor::nameEdit(*side, text) : RomEditor::colourEdit(*side, *colour);
    CommandLineEditor editor(args[2]);
    const std::string confirmation = patch  ? editor->writePatchFile(edit, *patch)
                                     : name ? editor->setEndzoneName(*side, text)
                                            : editor->setEndzoneColour(*side, *colour);
    return {qtText(confirmation) + u'\n'};
}

CommandOutput coloursCommand(const QStringList& args) {
    if (!args.isEmpty())
        throw UsageError{QStringLiteral("colours takes no arguments")};
    QString list;
    for (const EndzoneColour& colour : kEndzoneColours)
        list += QStringLiteral("%1\t%2\n")
                    .arg(QLatin1String(colour.name), qtText(paletteCodeText(colour.code)));
    return {list};
}

CommandOutput historyCommand(const QStringList& args, bool json) {
    if (args.size() != 1)
        throw UsageError{QStringLiteral("history takes one ROM")};
    CommandLineEditor editor(args[0], RomEditor::OpenFor::Reading);
    const History& history = editor->history();
    if (!json)
        return {historyLines(history)};
    return {jsonLine(historyJson(history))};
}

CommandOutput stepCommand(Step step, const QStringList& args) {
    if (args.size() != 1)
        throw UsageError{QStringLiteral("%1 takes one ROM")
                             .arg(step == Step::Undo   ? QStringLiteral("undo")
                                  : step == Step::Redo ? QStringLiteral("redo")
                                                       : QStringLiteral("revert"))};
    CommandLineEditor editor(args[0]);
    const StepOutcome outcome = step == Step::Undo   ? editor->undo()
                                : step == Step::Redo ? editor->redo()
                                                     : editor->revertToOriginal();
    if (!outcome.written)
        throw RomError(outcome.message);
    return {qtText(outcome.message) + u'\n'};
}

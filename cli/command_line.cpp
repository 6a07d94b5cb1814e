#include "command_line.h"

#include "bps_patch.h"
#include "endzone_colours.h"
#include "endzone_readout.h"
#include "identity_text.h"
#include "ips_patch.h"
#include "patch_file.h"
#include "readout_text.h"
#include "rom_edit.h"
#include "rom_editor.h"
#include "rom_error.h"
#include "rom_file.h"
#include "rom_identity.h"
#include "rom_image.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <exception>
#include <optional>

namespace {

const QString kDescription = QStringLiteral(
    "Changes the end zone names and colours of a Tecmo Super Bowl ROM (an iNES .nes file)\n"
    "exactly as QOB's window does, in place or as an IPS or BPS patch.\n"
    "\n"
    "Commands:\n"
    "  show ROM                      both end zones' names and colours\n"
    "  check ROM                     whether QOB edits this file\n"
    "  name left|right TEXT ROM      writes a name of up to nine characters\n"
    "  colour left|right COLOUR ROM  writes a colour, by name or code (see colours)\n"
    "  colours                       lists the twelve colours with their codes\n"
    "\n"
    "A TEXT that begins with - goes after --, which ends the options:\n"
    "  qob-cli name left -- -ABC tsb.nes\n"
    "\n"
    "Exit status: 0 done, 1 refused or failed, 2 usage error.");

const QString kUsageHint =
    QStringLiteral("Usage: qob-cli show|check|name|colour|colours ... (qob-cli --help tells more)");

std::optional<EndzoneSide> sideNamed(const QString& text) {
    if (text.compare(QLatin1String("left"), Qt::CaseInsensitive) == 0)
        return EndzoneSide::Left;
    if (text.compare(QLatin1String("right"), Qt::CaseInsensitive) == 0)
        return EndzoneSide::Right;
    return std::nullopt;
}

} // namespace

CommandLine::CommandLine()
    // The parser's own help option would also bring --help-all, which lists Qt's options for
    // windowed programs: a console program has none of them. Both options are made here, with
    // the parser's words.
    : m_help(QStringList{QStringLiteral("h"), QStringLiteral("help")},
             QStringLiteral("Displays help on commandline options.")),
      m_version(QStringList{QStringLiteral("v"), QStringLiteral("version")},
                QStringLiteral("Displays version information.")),
      m_json(QStringLiteral("json"), QStringLiteral("show: print one JSON object.")),
      m_ips(QStringLiteral("ips"),
            QStringLiteral("name, colour: write the change as an IPS patch to FILE; the ROM "
                           "stays as it is."),
            QStringLiteral("FILE")),
      m_bps(QStringLiteral("bps"),
            QStringLiteral("name, colour: write the change as a BPS patch to FILE; the ROM "
                           "stays as it is."),
            QStringLiteral("FILE")),
      m_force(QStringLiteral("force"),
              QStringLiteral("with --ips or --bps: replace a patch file that is already there.")) {
    m_parser.setApplicationDescription(kDescription);
    m_parser.addOptions({m_help, m_version});
    m_parser.addOptions({m_json, m_ips, m_bps, m_force});
    m_parser.addPositionalArgument(QStringLiteral("command"),
                                   QStringLiteral("show, check, name, colour or colours."),
                                   QStringLiteral("COMMAND"));
    m_parser.addPositionalArgument(QStringLiteral("arguments"),
                                   QStringLiteral("What the command takes (see above)."),
                                   QStringLiteral("[ARGUMENTS...]"));
}

int CommandLine::run(const QStringList& arguments) {
    // Every failure ends here as one line on stderr and an exit status: never a crash and never
    // a stack trace. The core leaves the ROM as it was whenever it throws.
    try {
        return dispatch(arguments);
    } catch (const RomError& error) {
        return failure(error.message());
    } catch (const std::exception& error) {
        return failure(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return failure(QStringLiteral("an unexpected error stopped the command"));
    }
}

int CommandLine::dispatch(const QStringList& arguments) {
    if (!m_parser.parse(arguments))
        return usageError(m_parser.errorText());
    if (m_parser.isSet(m_help)) {
        // The parser names the program by the path it was started with; the help names it as
        // users type it.
        QString help = m_parser.helpText();
        const QString started = arguments.value(0);
        const qsizetype at = started.isEmpty() ? -1 : help.indexOf(started);
        if (at >= 0)
            help.replace(at, started.size(), QStringLiteral("qob-cli"));
        print(stdout, help);
        return Done;
    }
    if (m_parser.isSet(m_version)) {
        print(stdout, QStringLiteral("qob-cli %1\n").arg(QCoreApplication::applicationVersion()));
        return Done;
    }
    QStringList args = m_parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString command = args.takeFirst();
    const QString unwanted = unwantedOption(command);
    if (!unwanted.isEmpty())
        return usageError(unwanted);
    if (command == QLatin1String("show"))
        return show(args);
    if (command == QLatin1String("check"))
        return check(args);
    if (command == QLatin1String("name"))
        return edit(EditKind::Name, args);
    if (command == QLatin1String("colour"))
        return edit(EditKind::Colour, args);
    if (command == QLatin1String("colours"))
        return colours(args);
    return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
}

QString CommandLine::unwantedOption(const QString& command) const {
    const bool edits = command == QLatin1String("name") || command == QLatin1String("colour");
    if (m_parser.isSet(m_json) && command != QLatin1String("show"))
        return QStringLiteral("--json goes only with show");
    for (const QCommandLineOption* option : {&m_ips, &m_bps, &m_force})
        if (m_parser.isSet(*option) && !edits)
            return QStringLiteral("--%1 goes only with name and colour").arg(option->names()[0]);
    if (m_parser.isSet(m_ips) && m_parser.isSet(m_bps))
        return QStringLiteral("give --ips or --bps, not both");
    if (m_parser.values(m_ips).size() > 1 || m_parser.values(m_bps).size() > 1)
        return QStringLiteral("give one patch file");
    if (m_parser.isSet(m_force) && !m_parser.isSet(m_ips) && !m_parser.isSet(m_bps))
        return QStringLiteral("--force goes only with --ips or --bps");
    return {};
}

int CommandLine::check(const QStringList& args) {
    if (args.size() != 1)
        return usageError(QStringLiteral("check takes one ROM"));
    const QString& rom = args[0];
    switch (RomEditor::checkRom(rom)) {
    case CheckResult::Supported:
        print(stdout, QStringLiteral("supported\n"));
        return Done;
    case CheckResult::NotSupported:
        print(stdout, QStringLiteral("not supported\n"));
        return Failed;
    case CheckResult::OpenFailed:
        break;
    }
    QString reason = openFailureReason(rom);
    if (reason.isEmpty())
        reason = QStringLiteral("the file could not be read");
    print(stdout, QStringLiteral("cannot open: %1\n").arg(reason));
    return Failed;
}

int CommandLine::edit(EditKind kind, const QStringList& args) {
    const QString command =
        kind == EditKind::Name ? QStringLiteral("name") : QStringLiteral("colour");
    const QString what = kind == EditKind::Name ? QStringLiteral("TEXT") : QStringLiteral("COLOUR");
    if (args.size() != 3)
        return usageError(
            QStringLiteral("%1 takes left or right, %2 and a ROM").arg(command, what));
    const std::optional<EndzoneSide> side = sideNamed(args[0]);
    if (!side)
        return usageError(QStringLiteral("unknown side \"%1\" (left or right)").arg(args[0]));
    const QString& rom = args[2];

    // The edit as the window works it out: its bytes and its confirmation. A name of more than
    // nine characters is refused here by the core.
    RomEdit change;
    const EndzoneColour* colour = nullptr;
    if (kind == EditKind::Name) {
        change = nameEdit(*side, args[1]);
    } else {
        colour = colourNamed(args[1]);
        if (!colour)
            return usageError(
                QStringLiteral("unknown colour \"%1\" (qob-cli colours lists them)").arg(args[1]));
        change = colourEdit(*side, *colour);
    }

    const bool ips = m_parser.isSet(m_ips);
    if (ips || m_parser.isSet(m_bps)) {
        const QString patchPath = m_parser.value(ips ? m_ips : m_bps);
        const QByteArray original = readRomImage(rom);
        const QFileInfo patchInfo(patchPath);
        if (patchInfo.exists() &&
            patchInfo.canonicalFilePath() == QFileInfo(rom).canonicalFilePath())
            return failure(
                QStringLiteral("The patch file \"%1\" is the rom itself.").arg(patchPath));
        const QByteArray target = patchedImage(original, change.patch);
        savePatchFile(patchPath,
                      ips ? makeIpsPatch(original, target) : makeBpsPatch(original, target),
                      m_parser.isSet(m_force));
        print(stdout, change.confirmation + u'\n');
        return Done;
    }

    // In place, through the window's own editor: the same check before the ROM is accepted,
    // the same call on it.
    if (RomEditor::checkRom(rom) != CheckResult::Supported) {
        readRomImage(rom); // throws the core's reason
        return failure(QStringLiteral("\"%1\" is not a Tecmo Super Bowl rom.").arg(rom));
    }
    RomEditor editor;
    editor.acceptRom(rom);
    const QString confirmation = kind == EditKind::Name ? editor.setEndzoneName(*side, args[1])
                                                        : editor.setEndzoneColour(*side, *colour);
    print(stdout, confirmation + u'\n');
    return Done;
}

int CommandLine::colours(const QStringList& args) {
    if (!args.isEmpty())
        return usageError(QStringLiteral("colours takes no arguments"));
    QString list;
    for (const EndzoneColour& colour : kEndzoneColours)
        list += QStringLiteral("%1\t%2\n")
                    .arg(QLatin1String(colour.name), paletteCodeText(colour.code));
    print(stdout, list);
    return Done;
}

int CommandLine::usageError(const QString& message) const {
    print(stderr, QStringLiteral("qob-cli: %1\n%2\n").arg(message, kUsageHint));
    return UsageError;
}

int CommandLine::failure(const QString& message) const {
    print(stderr, QStringLiteral("qob-cli: %1\n").arg(message));
    return Failed;
}

void CommandLine::print(std::FILE* stream, const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

int CommandLine::show(const QStringList& args) {
    if (args.size() != 1)
        return usageError(QStringLiteral("show takes one ROM"));
    const RomReadout readout = readEndzones(args[0]);
    const RomIdentity identity = romIdentity(readRomImage(args[0]));
    if (!m_parser.isSet(m_json)) {
        print(stdout, readoutLines(readout) + identityLines(identity));
        return Done;
    }
    QJsonObject object = QJsonDocument::fromJson(readoutJson(readout)).object();
    object.insert(QStringLiteral("file"), identityJson(identity));
    print(stdout, QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n');
    return Done;
}

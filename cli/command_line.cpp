/*
 * Turns qob-cli's argument list into one command run and an exit status. QCommandLineParser does
 * the parsing. The command name is looked up in the kCommands table, whose takesJson and
 * takesPatch flags decide which options each command may get. run wraps dispatch and maps every
 * exception to a message and a status. dispatch parses, answers --help or --version, refuses
 * unwanted options, and then calls the table entry's function and prints its output.
 */
#include "command_line.h"

#include "storage/qt_text.h"

#include "base/rom_error.h"
#include "commands.h"
#include "console.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>

namespace {

// The parser prints this text in --help above the list of options and arguments.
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
    "  history ROM                   the changes QOB wrote into this ROM, oldest first\n"
    "  undo ROM                      takes back the newest change\n"
    "  redo ROM                      makes the newest change taken back again\n"
    "  revert ROM                    puts back the end zones as QOB first found them\n"
    "\n"
    "Every change written into a ROM, here or in the window, is kept in the ROM's history in\n"
    "the user's data folder, so that undo takes it back also in a later run. A change cut off\n"
    "half way is put back by the next command that changes the ROM; show and history only\n"
    "read.\n"
    "\n"
    "A TEXT that begins with - goes after --, which ends the options:\n"
    "  qob-cli name left -- -ABC tsb.nes\n"
    "\n"
    "Exit status: 0 done, 1 refused or failed, 2 usage error.");

// Printed on stderr beneath every usage error's own line.
const QString kUsageHint =
    QStringLiteral("Usage: qob-cli show|check|name|colour|colours|history|undo|redo|revert ... "
                   "(qob-cli --help tells more)");

} // namespace

// The options a command is given; it takes only those its entry in kCommands names.
struct CommandOptions {
    bool json = false;              // --json
    // Set only when --ips or --bps is given; see patchFile.
    std::optional<PatchFile> patch; // --ips or --bps, with --force
};

// One command: its name, the options it takes and what runs it.
struct Command {
    QLatin1StringView name;
    // takesJson and takesPatch are read both by unwantedOption and, through a member pointer, by
    // commandsTaking.
    bool takesJson;
    bool takesPatch;
    // Each entry's lambda captures nothing, so it converts to this plain function pointer.
    CommandOutput (*run)(const QStringList& args, const CommandOptions& options);
};

namespace {

// The order here is the order of names in refusals: takesPatch gives "name and colour", takesJson
// gives "show and history".
const Command kCommands[] = {
    {QLatin1StringView("show"), true, false,
     [](const QStringList& args, const CommandOptions& options) {
         return showCommand(args, options.json);
     }},
    {QLatin1StringView("check"), false, false,
     [](const QStringList& args, const CommandOptions&) { return checkCommand(args); }},
    {QLatin1StringView("name"), false, true,
     [](const QStringList& args, const CommandOptions& options) {
         return editCommand(EditKind::Name, args, options.patch);
     }},
    {QLatin1StringView("colour"), false, true,
     [](const QStringList& args, const CommandOptions& options) {
         return editCommand(EditKind::Colour, args, options.patch);
     }},
    {QLatin1StringView("colours"), false, false,
     [](const QStringList& args, const CommandOptions&) { return coloursCommand(args); }},
    {QLatin1StringView("history"), true, false,
     [](const QStringList& args, const CommandOptions& options) {
         return historyCommand(args, options.json);
     }},
    {QLatin1StringView("undo"), false, false,
     [](const QStringList& args, const CommandOptions&) { return stepCommand(Step::Undo, args); }},
    {QLatin1StringView("redo"), false, false,
     [](const QStringList& args, const CommandOptions&) { return stepCommand(Step::Redo, args); }},
    {QLatin1StringView("revert"), false, false,
     [](const QStringList& args, const CommandOptions&) {
         return stepCommand(Step::Revert, args);
     }},
};

// An exact, case-sensitive comparison; a name that is no command gives nullptr.
const Command* commandNamed(const QString& name) {
    for (const Command& command : kCommands)
        if (name == command.name)
            return &command;
    return nullptr;
}

// The commands that take an option, as the refusal of it names them: "name and colour".
QString commandsTaking(bool Command::*takes) {
    // takes selects which flag to test, e.g. &Command::takesPatch.
    QStringList names;
    for (const Command& command : kCommands)
        if (command.*takes)
            names << command.name;
    return names.join(QStringLiteral(" and "));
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
      m_json(QStringLiteral("json"), QStringLiteral("show, history: print one JSON object.")),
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
    // Only options registered here are accepted; any other option makes parse fail.
    m_parser.setApplicationDescription(kDescription);
    m_parser.addOptions({m_help, m_version, m_json, m_ips, m_bps, m_force});
    m_parser.addPositionalArgument(
        QStringLiteral("command"),
        QStringLiteral("show, check, name, colour, colours, history, undo, redo or revert."),
        QStringLiteral("COMMAND"));
    m_parser.addPositionalArgument(QStringLiteral("arguments"),
                                   QStringLiteral("What the command takes (see above)."),
                                   QStringLiteral("[ARGUMENTS...]"));
}

// Usage errors exit through usageError, while RomError and other exceptions exit through failure
// with Failed.
int CommandLine::run(const QStringList& arguments) {
    // Every failure ends here as one line on stderr and an exit status: never a crash and never
    // a stack trace. The core leaves the ROM as it was whenever it throws.
    try {
        return dispatch(arguments);
    } catch (const UsageError& error) {
        return usageError(error.message);
    } catch (const RomError& error) {
        return failure(qtText(error.message()));
    } catch (const std::exception& error) {
        return failure(QString::fromLocal8Bit(error.what()));
    } catch (...) {
        return failure(QStringLiteral("an unexpected error stopped the command"));
    }
}

int CommandLine::dispatch(const QStringList& arguments) {
    // errorText covers unknown options and an --ips or --bps without its FILE.
    if (!m_parser.parse(arguments))
        return usageError(m_parser.errorText());
    // Help is checked before version and before the command, so "qob-cli --help show" only prints
    // help.
    if (m_parser.isSet(m_help)) {
        // The parser names the program by the path it was started with; the help names it as
        // users type it.
        QString help = m_parser.helpText();
        const QString started = arguments.value(0);
        // An empty started would match at 0, hence the guard. Only the first occurrence is
        // replaced, e.g. "/usr/bin/qob-cli" in the usage line.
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
    // Everything after -- is positional, so "-ABC" reaches the command as its TEXT.
    QStringList args = m_parser.positionalArguments();
    if (args.isEmpty())
        return usageError(QStringLiteral("no command given"));
    const QString name = args.takeFirst();
    const Command* command = commandNamed(name);
    // Options are checked before the name is known good: "qob-cli nope --json" reports the --json
    // refusal, not the unknown command.
    const QString unwanted = unwantedOption(command);
    if (!unwanted.isEmpty())
        return usageError(unwanted);
    if (!command)
        return usageError(QStringLiteral("unknown command \"%1\"").arg(name));
    const CommandOutput output = command->run(args, {m_parser.isSet(m_json), patchFile()});
    print(stdout, output.text);
    return output.exitCode;
}

std::optional<PatchFile> CommandLine::patchFile() const {
    const bool ips = m_parser.isSet(m_ips);
    if (!ips && !m_parser.isSet(m_bps))
        return std::nullopt;
    // Both options set is already refused by unwantedOption, so a set ips here means --bps is
    // absent.
    return PatchFile{QFileInfo(m_parser.value(ips ? m_ips : m_bps)).filesystemFilePath(),
                     ips ? PatchFile::Format::Ips : PatchFile::Format::Bps,
                     m_parser.isSet(m_force)};
}

QString CommandLine::unwantedOption(const Command* command) const {
    // The order of checks sets the message given: options the command does not take first, then
    // conflicts between options.
    if (m_parser.isSet(m_json) && !(command && command->takesJson))
        return QStringLiteral("--json goes only with %1").arg(commandsTaking(&Command::takesJson));
    // Each option has a single name, so names()[0] is "ips", "bps" or "force".
    for (const QCommandLineOption* option : {&m_ips, &m_bps, &m_force})
        if (m_parser.isSet(*option) && !(command && command->takesPatch))
            return QStringLiteral("--%1 goes only with %2")
                .arg(option->names()[0], commandsTaking(&Command::takesPatch));
    if (m_parser.isSet(m_ips) && m_parser.isSet(m_bps))
        return QStringLiteral("give --ips or --bps, not both");
    // E.g. "--ips a.ips --ips b.ips".
    if (m_parser.values(m_ips).size() > 1 || m_parser.values(m_bps).size() > 1)
        return QStringLiteral("give one patch file");
    // Reached only by a command that takes patches; for any other command the loop above already
    // refused --force.
    if (m_parser.isSet(m_force) && !m_parser.isSet(m_ips) && !m_parser.isSet(m_bps))
        return QStringLiteral("--force goes only with --ips or --bps");
    return {};
}

int CommandLine::usageError(const QString& message) const {
    print(stderr, QStringLiteral("qob-cli: %1\n%2\n").arg(message, kUsageHint));
    return UsageFault;
}

// Unlike usageError, this goes through printToUser and adds no usage hint.
int CommandLine::failure(const QString& message) const {
    printToUser({message});
    return Failed;
}

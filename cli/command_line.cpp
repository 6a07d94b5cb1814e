#include "command_line.h"

#include "commands.h"
#include "rom_error.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <exception>

#ifdef Q_OS_WIN
#include "windows_console.h"
#endif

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
    m_parser.addOptions({m_help, m_version, m_json, m_ips, m_bps, m_force});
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
    } catch (const UsageError& error) {
        return usageError(error.message);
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
    return runCommand(command, args);
}

int CommandLine::runCommand(const QString& command, const QStringList& args) {
    CommandOutput output;
    if (command == QLatin1String("show"))
        output = showCommand(args, m_parser.isSet(m_json));
    else if (command == QLatin1String("check"))
        output = checkCommand(args);
    else if (command == QLatin1String("name"))
        output = editCommand(EditKind::Name, args, patchFile());
    else if (command == QLatin1String("colour"))
        output = editCommand(EditKind::Colour, args, patchFile());
    else if (command == QLatin1String("colours"))
        output = coloursCommand(args);
    else
        return usageError(QStringLiteral("unknown command \"%1\"").arg(command));
    print(stdout, output.text);
    return output.exitCode;
}

std::optional<PatchFile> CommandLine::patchFile() const {
    const bool ips = m_parser.isSet(m_ips);
    if (!ips && !m_parser.isSet(m_bps))
        return std::nullopt;
    return PatchFile{QFileInfo(m_parser.value(ips ? m_ips : m_bps)).filesystemFilePath(),
                     ips ? PatchFile::Format::Ips : PatchFile::Format::Bps,
                     m_parser.isSet(m_force)};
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

int CommandLine::usageError(const QString& message) const {
    print(stderr, QStringLiteral("qob-cli: %1\n%2\n").arg(message, kUsageHint));
    return UsageFault;
}

int CommandLine::failure(const QString& message) const {
    print(stderr, QStringLiteral("qob-cli: %1\n").arg(message));
    return Failed;
}

void CommandLine::print(std::FILE* stream, const QString& text) {
#ifdef Q_OS_WIN
    if (writeToConsole(stream, text))
        return;
#endif
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<std::size_t>(bytes.size()), stream);
    std::fflush(stream);
}

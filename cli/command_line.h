#pragma once

#include "editor/rom_editor.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

struct Command;

// qob-cli's commands over the ROM core: each one is the same core call as the window's, with
// its text on stdout and, when it fails, the core's one-line error on stderr, after any line
// the core has for the user once.
class CommandLine {
public:
    CommandLine();

    // Runs the command that arguments (the program's name first) give; never throws.
    int run(const QStringList& arguments);

private:
    int dispatch(const QStringList& arguments);
    // The patch file that --ips or --bps names, if either is given.
    std::optional<PatchFile> patchFile() const;

    // Refuses options that the command (nullptr: a name that is no command) does not take;
    // empty when all are fine.
    QString unwantedOption(const Command* command) const;

    int usageError(const QString& message) const;
    int failure(const QString& message) const;

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_json;
    QCommandLineOption m_ips;
    QCommandLineOption m_bps;
    QCommandLineOption m_force;
};

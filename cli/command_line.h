#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <cstdio>

// qob-cli's commands over the ROM core: each one is the same core call as the window's, with
// its text on stdout and, when it fails, the core's one-line error on stderr.
class CommandLine {
public:
    // What the program returns to the shell.
    enum ExitCode { Done = 0, Failed = 1, UsageError = 2 };

    CommandLine();

    // Runs the command that arguments (the program's name first) give; never throws.
    int run(const QStringList& arguments);

private:
    enum class EditKind { Name, Colour };

    int dispatch(const QStringList& arguments);
    int show(const QStringList& args);
    int check(const QStringList& args);
    int edit(EditKind kind, const QStringList& args);
    int colours(const QStringList& args);

    // Refuses options that the command does not take; empty when all are fine.
    QString unwantedOption(const QString& command) const;

    int usageError(const QString& message) const;
    int failure(const QString& message) const;
    static void print(std::FILE* stream, const QString& text);

    QCommandLineParser m_parser;
    QCommandLineOption m_help;
    QCommandLineOption m_version;
    QCommandLineOption m_json;
    QCommandLineOption m_ips;
    QCommandLineOption m_bps;
    QCommandLineOption m_force;
};

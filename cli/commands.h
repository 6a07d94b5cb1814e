#pragma once

#include "editor/rom_editor.h"

#include <QString>
#include <QStringList>

#include <optional>

// qob-cli's commands, one function each. Each takes the arguments that follow the command's
// name and gives what goes to stdout and the exit status; arguments that do not fit the command
// throw UsageError, and the core's refusals come as RomError. What the core has to tell the user
// once (a change put back when the ROM was opened, a history that cannot be kept) goes to stderr
// as soon as the core gives it, also when the command then fails.

// What the program returns to the shell.
enum ExitCode { Done = 0, Failed = 1, UsageFault = 2 };

struct CommandOutput {
    QString text;
    int exitCode = Done;
};

// Arguments that do not fit the command: the message qob-cli prints with its usage hint.
struct UsageError {
    QString message;
};

// show ROM: both end zones' names and colours, as lines or as one JSON object.
CommandOutput showCommand(const QStringList& args, bool json);

// check ROM: whether QOB edits this file.
CommandOutput checkCommand(const QStringList& args);

// name left|right TEXT ROM and colour left|right COLOUR ROM: the edit in place, or written to
// patch when one is given.
enum class EditKind { Name, Colour };
CommandOutput editCommand(EditKind kind, const QStringList& args,
                          const std::optional<PatchFile>& patch);

// colours: the twelve colours with their codes.
CommandOutput coloursCommand(const QStringList& args);

// history ROM: the ROM's changes, oldest first, as lines or as one JSON object.
CommandOutput historyCommand(const QStringList& args, bool json);

// undo ROM, redo ROM and revert ROM: the step, confirmed on stdout; a step that writes nothing
// fails with the core's reason.
enum class Step { Undo, Redo, Revert };
CommandOutput stepCommand(Step step, const QStringList& args);

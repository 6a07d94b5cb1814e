#pragma once

#include <QString>
#include <QStringList>

#include <cstdio>

// Writes text to stream when stream is a console that must be given its characters in the
// system's own way: on Windows, as UTF-16, so that the console shows every character (a name
// with é) whatever its code page. Returns false, having written nothing, when stream goes to a
// file or a pipe, and wherever a console reads UTF-8 (every system but Windows): there the
// caller writes UTF-8.
bool writeToConsole(std::FILE* stream, const QString& text);

// Writes text to stream: to a console as writeToConsole does, anywhere else as UTF-8.
void print(std::FILE* stream, const QString& text);

// Writes each line on stderr after "qob-cli: ": why a command failed, or what the core has to
// tell the user once.
void printToUser(const QStringList& lines);

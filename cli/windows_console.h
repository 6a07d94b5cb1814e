#pragma once

#include <QString>

#include <cstdio>

// Writes text to stream when stream is a Windows console, as UTF-16, so that the console shows
// every character (a name with é) whatever its code page. Returns false, having written nothing,
// when stream goes to a file or a pipe: there the caller writes UTF-8.
bool writeToConsole(std::FILE* stream, const QString& text);

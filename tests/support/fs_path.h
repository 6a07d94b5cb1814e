#pragma once

#include <QFileInfo>
#include <QString>

#include <filesystem>

// A path the tests build as text, as the core takes it: in the system's own encoding, as the
// front ends convert it.
inline std::filesystem::path fsPath(const QString& path) {
    return QFileInfo(path).filesystemFilePath();
}

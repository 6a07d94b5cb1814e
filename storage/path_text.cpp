/*
 * Both functions take the path's text through QFileInfo::filePath; shownPath also swaps separators
 * and escapes it.
 */
#include "storage/path_text.h"

#include "base/shown_text.h"

#include <QDir>
#include <QFileInfo>

std::string pathText(const std::filesystem::path& path) {
    return QFileInfo(path).filePath().toStdString();
}

std::string shownPath(const std::filesystem::path& path) {
    return shownText(QDir::toNativeSeparators(QFileInfo(path).filePath()).toStdString());
}

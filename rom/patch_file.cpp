/*
 * Checks the target path, then writes the bytes through QSaveFile, turning each refusal or write
 * failure into a RomError that quotes the path with the system's separators.
 */
#include "patch_file.h"

#include "message_text.h"
#include "rom_error.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw RomError(QStringLiteral("Could not write the patch \"%1\": %2.")
                       .arg(QDir::toNativeSeparators(path), why));
}

} // namespace

void savePatchFile(const std::filesystem::path& target, const QByteArray& bytes, bool replace) {
    const QString path = pathText(target);
    const QFileInfo info(path);
    if (path.isEmpty())
        refuse(path, QStringLiteral("no file name was given"));
    if (info.isDir())
        refuse(path, QStringLiteral("it is a folder"));
    // QFileInfo::exists follows a link, so a dangling link reads as absent; isSymLink still counts
    // it as a file already there.
    if (!replace && (info.exists() || info.isSymLink()))
        refuse(path, QStringLiteral("the file already exists"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuse(path, file.errorString());
    if (file.write(bytes) != bytes.size())
        refuse(path, file.errorString());
    if (!file.commit())
        refuse(path, file.errorString());
}

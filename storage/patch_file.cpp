/*
 * Implements savePatchFile with QSaveFile, which writes into a temporary file and puts it in
 * target's place only on commit; every check and failure goes through refuse, which throws
 * RomError quoting the path with native separators.
 */
#include "storage/patch_file.h"

#include "base/rom_error.h"
#include "base/text_fill.h"
#include "storage/path_text.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void refuse(const QString& path, const QString& why) {
    throw RomError(fillIn("Could not write the patch \"%1\": %2.",
                          {QDir::toNativeSeparators(path).toStdString(), why.toStdString()}));
}

} // namespace

void savePatchFile(const std::filesystem::path& target, BytesView bytes, bool replace) {
    const QString path = QString::fromStdString(pathText(target));
    const QFileInfo info(path);
    if (path.isEmpty())
        refuse(path, QStringLiteral("no file name was given"));
    if (info.isDir())
        refuse(path, QStringLiteral("it is a folder"));
    // isSymLink as well, because exists() follows a link, so a dangling link reports false yet
    // would still be replaced.
    if (!replace && (info.exists() || info.isSymLink()))
        refuse(path, QStringLiteral("the file already exists"));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        refuse(path, file.errorString());
    if (file.write(bytes.data(), std::ssize(bytes)) != std::ssize(bytes))
        refuse(path, file.errorString());
    if (!file.commit())
        refuse(path, file.errorString());
}

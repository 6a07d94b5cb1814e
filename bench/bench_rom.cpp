/*
 * Makes the ROM each benchmark works on. romIn creates a fresh temporary folder under the given
 * parent, writes the synthetic image there through writeRom, and records the folder's file system
 * from fileSystem. It returns null only when the parent is missing, empty or refuses a new folder;
 * writeRom ends the program on failure rather than returning.
 */
#include "bench_rom.h"

#include "fail.h"
#include "synthetic_rom.h"

#include <QDir>
#include <QFile>

#include <sys/statfs.h>
#include <unistd.h>

BenchRom::BenchRom(const QString& folderTemplate)
    : folder(folderTemplate), path(folder.filePath(QStringLiteral("bench.nes"))) {}

std::unique_ptr<BenchRom> romIn(const QString& parent) {
    if (parent.isEmpty() || !QDir(parent).exists())
        return nullptr;
    // QTemporaryDir replaces the trailing XXXXXX with unique characters, so repeated calls under
    // one parent get separate folders, removed when the BenchRom is destroyed.
    auto rom = std::make_unique<BenchRom>(parent + QStringLiteral("/qob-bench-XXXXXX"));
    if (!rom->folder.isValid())
        return nullptr;
    writeRom(rom->path);
    rom->fileSystem = fileSystem(rom->folder.path());
    return rom;
}

void writeRom(const QString& path) {
    synthetic::writeFile(path, synthetic::romImage());
    QFile file(path);
    // Reopening the file and calling fsync waits until the image is on the disk; a failed open or
    // sync ends the benchmark through die.
    if (!file.open(QIODevice::ReadWrite) || ::fsync(file.handle()) != 0)
        die("cannot write the ROM");
}

QString fileSystem(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return QStringLiteral("unknown");
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0x858458F6:
        return QStringLiteral("ramfs");
    case 0x794C7630:
        return QStringLiteral("overlay");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    case 0x58465342:
        return QStringLiteral("xfs");
    case 0xF2F52010:
        return QStringLiteral("f2fs");
    case 0x2FC12FC1:
        return QStringLiteral("zfs");
    case 0x6969:
        return QStringLiteral("nfs");
    case 0x65735546:
        return QStringLiteral("fuse");
    case 0x01021997:
        return QStringLiteral("9p");
    default:
        // Any type not named above is printed in hex, so a type of 0x1234 gives "0x1234".
        return QStringLiteral("0x%1").arg(static_cast<unsigned long>(fs.f_type), 0, 16);
    }
}

#pragma once
// The ROM every benchmark works on: the tests' synthetic image, in a folder of its own on the
// file system being measured.
#include <QString>
#include <QTemporaryDir>

#include <memory>

struct BenchRom {
    explicit BenchRom(const QString& folderTemplate);

    QTemporaryDir folder;
    QString path;       // the ROM, written and synced to the disk
    QString fileSystem; // the name of the folder's file system
};

// The ROM in a new folder in parent, or nothing when one cannot be made there.
std::unique_ptr<BenchRom> romIn(const QString& parent);

// Writes the synthetic image of a full cartridge's size to path and waits for the disk, so that
// no timed edit pays for writing it back.
void writeRom(const QString& path);

// The name of the file system that holds path, from its statfs magic number.
QString fileSystem(const QString& path);

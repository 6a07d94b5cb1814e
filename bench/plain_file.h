#pragma once
// The references of the file benchmarks: the plain system calls of the same work on the same
// file and span, with nothing of the editor's own.
#include "game/rom_types.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <vector>

class PlainFile {
public:
    // journalPath: where journaledEdit appends its entries.
    explicit PlainFile(const QString& path, const QString& journalPath = {});

    // An edit of the span [offset, offset + length): open, pread, pwrite, fsync, close, the
    // floor of what any writer that waits for the disk must do.
    void edit(RomOffset offset, std::int64_t length);

    // The floor of an edit that keeps a journal of its changes: first the record, the span's
    // bytes before and after it with a few fixed fields, appended to the journal and synced
    // (open, write, fsync), then the edit's floor on the ROM, then a commit appended and synced
    // (write, fsync, close). A journal that is to be read back after a crash must be on the disk
    // before the ROM is touched, and must say on the disk that the ROM's write is whole before
    // it is trusted over the ROM's bytes: the least durable work of an edit that can be taken
    // back after the program ends.
    void journaledEdit(RomOffset offset, std::int64_t length);

    // The floor plus the two calls the editor makes for safety and the floor leaves out: the
    // file's type and size (statx, to keep edits out of devices and short files) and the lock
    // against another copy of the program. Against this the editor's own work shows alone.
    // With withStatx or withLock false, only the other one is added: each call's own cost.
    void lockedEdit(RomOffset offset, std::int64_t length, bool withStatx = true,
                    bool withLock = true);

    // A read of the span: open, pread, close.
    void read(RomOffset offset, std::int64_t length);

    // The read with the readout's two extra calls: statx and a shared lock.
    void lockedRead(RomOffset offset, std::int64_t length);

private:
    void editWith(RomOffset offset, std::int64_t length, bool withStatx, int lockType);
    void readWith(RomOffset offset, std::int64_t length, bool withStatx, int lockType);

    QByteArray m_path;
    QByteArray m_journalPath;
    std::vector<char> m_buffer = std::vector<char>(4096);
};

#pragma once

// A change whose ROM writes were cut off, as a crash leaves it: the journal holds the change's
// records but not the commit that follows its writes.
#include "core_text.h"
#include "history/journal_format.h"
#include "storage/change_journal.h"

#include <QFile>
#include <QString>

#include <filesystem>

namespace unfinished {

// The journal of the ROM at romPath (its canonical path), in the data folder the test set.
inline QString journalOf(const QString& romPath) {
    return QString::fromStdU16String(
        ChangeJournal(std::filesystem::canonical(std::filesystem::path(romPath.toStdU16String())))
            .path()
            .u16string());
}

// Drops the journal's last record, which must be a commit: the change it ends is left begun
// and never finished. False when the journal does not end with a commit.
inline bool dropLastCommit(const QString& journalPath) {
    Bytes record;
    appendEntry(record, {EntryKind::Commit,
                         0,
                         0,
                         EndzoneSide::Left,
                         EndzonePart::Name,
                         FrontEnd::Window,
                         0,
                         0,
                         0,
                         {}});
    const QByteArray commit = qbytes(record);
    QFile file(journalPath);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    const QByteArray bytes = file.readAll();
    const qsizetype at = bytes.size() - commit.size();
    // The kind is the body's first byte, after the 4-byte length.
    if (at <= 0 || bytes.mid(at, 4) != commit.left(4) || bytes[at + 4] != char(EntryKind::Commit))
        return false;
    return file.resize(at);
}

} // namespace unfinished

/*
 * Runs the bare system calls that an edit or a read of a file span needs, so the benchmarks can
 * time them. Every call opens the file afresh and closes it before returning. edit and lockedEdit
 * go through editWith, and read and lockedRead go through readWith. All of them share checkAndLock
 * and the one scratch buffer m_buffer. journaledEdit wraps an edit between an appended, synced
 * journal record and an appended, synced commit, and it grows that buffer for the record.
 */
#include "plain_file.h"

#include "fail.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The file's type and size (when withStatx) and a lock of lockType (unless it is -1).
void checkAndLock(int fd, bool withStatx, int lockType) {
    // With withStatx false the || short-circuits and statx is never called. AT_EMPTY_PATH with ""
    // makes statx describe fd itself.
    struct statx st {};
    if (withStatx && (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &st) != 0 ||
                      !S_ISREG(st.stx_mode)))
        die("statx");
    // Zero-initialised, so l_start and l_len are 0 and the lock covers the whole file. F_OFD_SETLK
    // does not wait: a lock held elsewhere makes it fail at once and die.
    struct flock range {};
    range.l_type = static_cast<short>(lockType);
    range.l_whence = SEEK_SET;
    if (lockType >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) != 0)
        die("lock");
}

} // namespace

PlainFile::PlainFile(const QString& path, const QString& journalPath)
    : m_path(QFile::encodeName(path)), m_journalPath(QFile::encodeName(journalPath)) {}

void PlainFile::edit(RomOffset offset, std::int64_t length) {
    editWith(offset, length, false, -1);
}

void PlainFile::journaledEdit(RomOffset offset, std::int64_t length) {
    // The fixed fields of a record: what, where, when and a checksum; and a commit's.
    constexpr std::int64_t kRecordFields = 61;
    // Example: a 3-byte span gives 61 + 2 * 3 = 67 bytes.
    const std::int64_t recordLength = kRecordFields + 2 * length;
    // The buffer only grows, and editWith later preads into the same buffer.
    if (static_cast<std::int64_t>(m_buffer.size()) < recordLength)
        m_buffer.resize(static_cast<std::size_t>(recordLength));
    const int fd =
        ::open(m_journalPath.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        die("open the journal");
    if (::write(fd, m_buffer.data(), recordLength) != recordLength)
        die("write the journal");
    if (::fsync(fd) != 0)
        die("fsync the journal");
    // The record is already on the disk before the ROM is touched, and the commit is written only
    // after edit's own fsync.
    edit(offset, length);
    if (::write(fd, m_buffer.data(), kRecordFields) != kRecordFields)
        die("write the commit");
    if (::fsync(fd) != 0)
        die("fsync the commit");
    ::close(fd);
}

void PlainFile::lockedEdit(RomOffset offset, std::int64_t length, bool withStatx, bool withLock) {
    editWith(offset, length, withStatx, withLock ? F_WRLCK : -1);
}

void PlainFile::read(RomOffset offset, std::int64_t length) {
    readWith(offset, length, false, -1);
}

void PlainFile::lockedRead(RomOffset offset, std::int64_t length) {
    readWith(offset, length, true, F_RDLCK);
}

// lockType is F_WRLCK, F_RDLCK or -1 for no lock.
void PlainFile::editWith(RomOffset offset, std::int64_t length, bool withStatx, int lockType) {
    const int fd = ::open(m_path.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0)
        die("open");
    checkAndLock(fd, withStatx, lockType);
    if (::pread(fd, m_buffer.data(), length, offset) != length)
        die("pread");
    // Flipping the low bit makes each pwrite differ from what it read; 0x41 becomes 0x40, and a
    // second edit restores it.
    m_buffer[0] ^= 1; // a changed byte, as an edit writes
    if (::pwrite(fd, m_buffer.data(), length, offset) != length)
        die("pwrite");
    // A short pread or pwrite count counts as failure, just like -1.
    if (::fsync(fd) != 0)
        die("fsync");
    ::close(fd);
}

void PlainFile::readWith(RomOffset offset, std::int64_t length, bool withStatx, int lockType) {
    const int fd = ::open(m_path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        die("open");
    checkAndLock(fd, withStatx, lockType);
    if (::pread(fd, m_buffer.data(), length, offset) != length)
        die("pread");
    ::close(fd);
}

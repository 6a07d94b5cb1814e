#include "storage/native_file.h"

#include <QString>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Makes a system call again while a signal interrupts it (EINTR): an interrupted call did
// nothing, so the one step it stands for is not taken until the call comes back otherwise.
template <typename Call> auto uninterrupted(Call call) {
    for (;;) {
        const auto result = call();
        if (!(result < 0 && errno == EINTR))
            return result;
    }
}

} // namespace

NativeFile::~NativeFile() {
    if (m_handle >= 0)
        ::close(static_cast<int>(m_handle));
}

bool NativeFile::fail() {
    m_errorNumber = errno;
    m_error = QString::fromLocal8Bit(std::strerror(m_errorNumber)).toStdString();
    return false;
}

bool NativeFile::open(const std::filesystem::path& path, Access access) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer. Reads and
    // writes of regular files are not affected by it.
    const int flags =
        (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const int fd = uninterrupted([&] { return ::open(path.c_str(), flags); });
    m_notFound = fd < 0 && errno == ENOENT;
    m_handle = fd;
    return fd >= 0 || fail();
}

bool NativeFile::openOrCreate(const std::filesystem::path& path) {
    const int flags = O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY;
    int fd = uninterrupted([&] { return ::open(path.c_str(), flags, 0644); });
    m_created = fd >= 0;
    if (fd < 0 && errno == EEXIST)
        fd = uninterrupted([&] { return ::open(path.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY); });
    m_handle = fd;
    return fd >= 0 || fail();
}

bool NativeFile::syncFolder(const std::filesystem::path& folder) {
    const int fd =
        uninterrupted([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0)
        return false;
    const bool synced = uninterrupted([&] { return ::fsync(fd); }) == 0;
    ::close(fd);
    return synced;
}

const bool NativeFile::kHonoursPortableMarker = false;

bool NativeFile::status(Status& status) {
    struct statx st {};
    const int fd = static_cast<int>(m_handle);
    const int rc =
        uninterrupted([&] { return ::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &st); });
    if (rc != 0)
        return fail();
    status.regular = S_ISREG(st.stx_mode);
    status.directory = S_ISDIR(st.stx_mode);
    status.size = static_cast<std::int64_t>(st.stx_size);
    return true;
}

NativeFile::LockResult NativeFile::tryLock(Lock kind) {
    // An open file description lock: it belongs to this open file, not to the process, so it
    // also keeps out a second open of the same file in this process, and it ends with close().
    // F_OFD_SETLK, never F_OFD_SETLKW: the caller decides how long to wait.
    struct flock range {};
    range.l_type = kind == Lock::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0; // to the end of the file, however long it grows
    const int fd = static_cast<int>(m_handle);
    if (uninterrupted([&] { return ::fcntl(fd, F_OFD_SETLK, &range); }) == 0)
        return LockResult::Locked;
    const int error = errno;
    if (error == EAGAIN || error == EACCES)
        return LockResult::Busy;
    if (error != ENOLCK && error != EINVAL && error != EOPNOTSUPP)
        return fail(), LockResult::Failed;
    // A file system without open file description locks: the whole-file lock of flock(), which
    // also belongs to the open file and ends with close(), and which two copies of the program
    // on this file system both take.
    const int operation = (kind == Lock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB;
    if (uninterrupted([&] { return ::flock(fd, operation); }) == 0)
        return LockResult::Locked;
    if (errno == EWOULDBLOCK)
        return LockResult::Busy;
    if (errno == ENOLCK || errno == EINVAL || errno == EOPNOTSUPP)
        return LockResult::Locked; // no locks here at all: nobody else can take one either
    return fail(), LockResult::Failed;
}

std::int64_t NativeFile::readAt(std::int64_t offset, void* data, std::int64_t size) {
    const int fd = static_cast<int>(m_handle);
    const ssize_t n = uninterrupted([&] { return ::pread(fd, data, size, offset); });
    if (n < 0) {
        m_notSeekable = errno == ESPIPE;
        return fail(), -1;
    }
    return n;
}

std::int64_t NativeFile::writeAt(std::int64_t offset, const void* data, std::int64_t size) {
    const int fd = static_cast<int>(m_handle);
    const ssize_t n = uninterrupted([&] { return ::pwrite(fd, data, size, offset); });
    return n < 0 ? (fail(), -1) : n;
}

bool NativeFile::sync() {
    const int fd = static_cast<int>(m_handle);
    return uninterrupted([&] { return ::fsync(fd); }) == 0 || fail();
}

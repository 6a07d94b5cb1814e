#include "native_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::chrono::steady_clock::time_point now() {
    return std::chrono::steady_clock::now();
}

void pause(std::chrono::milliseconds length) {
    const timespec request{0, static_cast<long>(length.count()) * 1000 * 1000};
    ::nanosleep(&request, nullptr);
}

} // namespace

NativeFile::~NativeFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool NativeFile::fail() {
    m_errorNumber = errno;
    m_error = QString::fromLocal8Bit(std::strerror(m_errorNumber));
    return false;
}

bool NativeFile::open(const std::filesystem::path& path, Access access) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer. Reads and
    // writes of regular files are not affected by it.
    const int flags =
        (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    do {
        m_fd = ::open(path.c_str(), flags);
    } while (m_fd < 0 && errno == EINTR);
    m_notFound = m_fd < 0 && errno == ENOENT;
    return m_fd >= 0 || fail();
}

bool NativeFile::status(Status& status) {
    struct statx st {};
    int rc;
    do {
        rc = ::statx(m_fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &st);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0)
        return fail();
    status.regular = S_ISREG(st.stx_mode);
    status.directory = S_ISDIR(st.stx_mode);
    status.size = static_cast<std::int64_t>(st.stx_size);
    return true;
}

NativeFile::LockResult NativeFile::lock(Lock kind, std::chrono::milliseconds wait) {
    // An open file description lock: it belongs to this open file, not to the process, so it
    // also keeps out a second open of the same file in this process, and it ends with close().
    struct flock range {};
    range.l_type = kind == Lock::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = 0;
    range.l_len = 0; // to the end of the file, however long it grows
    // Polled rather than waited for with F_OFD_SETLKW, so that a lock that is never given up
    // cannot keep the window from answering for longer than wait.
    const auto deadline = now() + wait;
    auto step = std::chrono::milliseconds(1);
    for (;;) {
        if (::fcntl(m_fd, F_OFD_SETLK, &range) == 0)
            return LockResult::Locked;
        const int error = errno;
        if (error == EINTR)
            continue;
        if (error == ENOLCK || error == EINVAL || error == EOPNOTSUPP)
            return LockResult::Locked; // no locks here: nobody else can take one either
        if (error != EAGAIN && error != EACCES)
            return fail(), LockResult::Failed;
        if (now() >= deadline)
            return LockResult::Busy;
        pause(step);
        step = std::min(step * 2, std::chrono::milliseconds(50));
    }
}

std::int64_t NativeFile::readAt(std::int64_t offset, void* data, std::int64_t size) {
    auto* bytes = static_cast<char*>(data);
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, bytes + done, size - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            m_notSeekable = errno == ESPIPE;
            return fail(), -1;
        }
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

std::int64_t NativeFile::writeAt(std::int64_t offset, const void* data, std::int64_t size) {
    ssize_t n;
    do {
        n = ::pwrite(m_fd, data, size, offset);
    } while (n < 0 && errno == EINTR);
    return n < 0 ? (fail(), -1) : n;
}

bool NativeFile::sync() {
    int rc;
    do {
        rc = ::fsync(m_fd);
    } while (rc != 0 && errno == EINTR);
    return rc == 0 || fail();
}

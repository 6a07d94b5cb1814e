#include "native_file.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

NativeFile::~NativeFile() {
    if (m_fd >= 0)
        ::close(m_fd);
}

bool NativeFile::fail() {
    m_error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

bool NativeFile::open(const QString& path, Access access) {
    // O_NONBLOCK: opening a named pipe for reading would otherwise wait for a writer. Reads and
    // writes of regular files are not affected by it.
    const int flags =
        (access == Access::Read ? O_RDONLY : O_RDWR) | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    const QByteArray native = QFile::encodeName(path);
    do {
        m_fd = ::open(native.constData(), flags);
    } while (m_fd < 0 && errno == EINTR);
    m_notFound = m_fd < 0 && errno == ENOENT;
    return m_fd >= 0 || fail();
}

bool NativeFile::status(Status& status) {
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        return fail();
    status.regular = S_ISREG(st.st_mode);
    status.directory = S_ISDIR(st.st_mode);
    status.size = st.st_size;
    return true;
}

std::int64_t NativeFile::readAt(std::int64_t offset, void* data, std::int64_t size) {
    auto* bytes = static_cast<char*>(data);
    std::int64_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, bytes + done, size - done, offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(), -1;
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

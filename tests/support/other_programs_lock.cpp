/*
 * Takes a read or write lock on a whole file through a descriptor of its own, with
 * open-file-description locks, so it conflicts with the program's locks even inside one process.
 * Closing that descriptor, either at once or from a delayed thread, drops the lock.
 */
#include "other_programs_lock.h"

#include <QFile>

#include <fcntl.h>
#include <unistd.h>

OtherProgramsLock::OtherProgramsLock(const QString& path, Kind kind) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CLOEXEC);
    struct flock range {};
    range.l_type = kind == Kind::Writing ? F_WRLCK : F_RDLCK;
    range.l_whence = SEEK_SET;
    // l_start and l_len are left at zero, which covers the whole file. F_OFD_SETLK fails at once
    // instead of waiting, and a failed open or lock leaves m_locked false.
    m_locked = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) == 0;
    m_fd = fd;
}

OtherProgramsLock::~OtherProgramsLock() {
    if (m_releaser.joinable())
        m_releaser.join();
    release();
}

void OtherProgramsLock::release() {
    // The exchange ensures only one of the releaser thread and the destructor closes the
    // descriptor.
    const int fd = m_fd.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

void OtherProgramsLock::releaseAfter(std::chrono::milliseconds delay) {
    m_releaser = std::thread([this, delay] {
        std::this_thread::sleep_for(delay);
        release();
    });
}

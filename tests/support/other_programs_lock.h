#pragma once

#include <QString>

#include <atomic>
#include <chrono>
#include <thread>

// Holds a lock on a whole file as another copy of the program would, through an open file of its
// own, until it is released (or goes out of scope).
class OtherProgramsLock {
public:
    enum class Kind { Reading, Writing };

    explicit OtherProgramsLock(const QString& path, Kind kind = Kind::Writing);
    ~OtherProgramsLock();
    OtherProgramsLock(const OtherProgramsLock&) = delete;
    OtherProgramsLock& operator=(const OtherProgramsLock&) = delete;

    // Whether the lock was taken.
    bool locked() const { return m_locked; }
    void release();
    // Releases the lock from another thread once delay has passed.
    void releaseAfter(std::chrono::milliseconds delay);

private:
    std::atomic<int> m_fd{-1};
    bool m_locked = false;
    std::thread m_releaser;
};

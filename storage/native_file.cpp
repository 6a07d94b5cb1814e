/*
 * Keeps NativeFile's system-independent calls: the move leaves -1 in the source, so its destructor
 * closes nothing, and lockWithin retries tryLock until the wait passes.
 */
#include "storage/native_file.h"

#include <algorithm>
#include <thread>
#include <utility>

NativeFile::NativeFile(NativeFile&& other) noexcept
    : m_handle(std::exchange(other.m_handle, -1)), m_notFound(other.m_notFound),
      m_created(other.m_created), m_notSeekable(other.m_notSeekable),
      m_errorNumber(other.m_errorNumber), m_error(std::move(other.m_error)) {}

NativeFile::LockResult NativeFile::lockWithin(Lock kind, std::chrono::milliseconds wait) {
    auto result = tryLock(kind);
    if (result != LockResult::Busy)
        return result; // the usual case, which needs no clock
    const auto deadline = std::chrono::steady_clock::now() + wait;
    auto step = std::chrono::milliseconds(1);
    while (result == LockResult::Busy && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(step);
        // Sleeps run 1, 2, 4, 8, 16, 32, then 50 ms each; Locked or Failed ends the loop at once.
        step = std::min(step * 2, std::chrono::milliseconds(50));
        result = tryLock(kind);
    }
    return result;
}

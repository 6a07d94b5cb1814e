#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

// The few operating-system file calls the ROM writer needs, behind one small class, so that
// the rest of the core never sees a file descriptor or a handle. Each call is one step of the
// system: one open, one attempt at a lock, one read, one write. Waiting for a lock and reading
// until a span is whole are the caller's. Every call keeps the system's reason for a failure in
// errorString() and its number in errorNumber().
class NativeFile {
public:
    enum class Access { Read, ReadWrite };
    enum class Lock { Shared, Exclusive };
    enum class LockResult { Locked, Busy, Failed };

    struct Status {
        bool regular = false;
        bool directory = false;
        std::int64_t size = 0;
    };

    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;
    // The open file, its lock and its last failure handed on; other is left with no file.
    NativeFile(NativeFile&& other) noexcept;

    // Opens a file that already exists. Never creates, truncates or follows a path other than
    // the one given (a symbolic link leads to its target), and never waits on a named pipe.
    bool open(const std::filesystem::path& path, Access access);
    // Opens the file for reading and writing, making it empty when there is none. True once
    // open; created() then says whether this call made it.
    bool openOrCreate(const std::filesystem::path& path);
    bool created() const { return m_created; }
    // Waits until the folder's list of names is on the disk, so that a file just made in it
    // is found there after a crash (nothing to wait for on Windows, which keeps names with the
    // file).
    static bool syncFolder(const std::filesystem::path& folder);
    // Whether a file named "portable" beside the program keeps the program's own files beside
    // it: on Windows, where a program may run from a USB stick.
    static const bool kHonoursPortableMarker;

    // True when the last failed open found no file at the path.
    bool notFound() const { return m_notFound; }

    // The file's type and size, and nothing else: asking for its times would make the next
    // write take a fresh time stamp, so that every sync would also write the inode.
    bool status(Status& status);

    // Tries once to take an advisory lock on the whole file, held until the file is closed.
    // Other copies of this program honour it: a shared lock lets other readers in but keeps
    // writers out, an exclusive one keeps everybody out. Busy when another holds a lock that
    // keeps this one out. Where the system's usual lock is not kept, another kind that other
    // copies of the program also take; a file system that keeps none at all counts as Locked.
    LockResult tryLock(Lock kind);
    // tryLock, again and again until wait has passed; Busy after that. Polled rather than
    // waited for inside the system, so that a lock that is never given up cannot keep the
    // window from answering for longer than wait.
    LockResult lockWithin(Lock kind, std::chrono::milliseconds wait);

    // Reads up to size bytes at offset with one call; returns how many it read (fewer when the
    // system gives fewer, none at the end of the file), or -1.
    std::int64_t readAt(std::int64_t offset, void* data, std::int64_t size);
    // True when the last failed read found a file that cannot be read at an offset (a pipe, a
    // terminal): a file of another kind, rather than a file that could not be read.
    bool notSeekable() const { return m_notSeekable; }
    // Writes size bytes at offset with one call; returns how many it wrote, or -1.
    std::int64_t writeAt(std::int64_t offset, const void* data, std::int64_t size);
    // Waits until what was written is on the disk.
    bool sync();

    const std::string& errorString() const { return m_error; }
    // The system's error number of the last failure (errno; GetLastError() on Windows), or 0.
    int errorNumber() const { return m_errorNumber; }

private:
    bool fail();

    // The open file as the system knows it: a descriptor on Linux, a HANDLE on Windows. Both
    // systems mark "no file" with -1 (INVALID_HANDLE_VALUE on Windows).
    std::intptr_t m_handle = -1;
    bool m_notFound = false;
    bool m_created = false;
    bool m_notSeekable = false;
    int m_errorNumber = 0;
    std::string m_error; // UTF-8
};

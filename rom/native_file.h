#pragma once

#include <QString>

#include <cstdint>

// The few operating-system file calls the ROM writer needs, behind one small class, so that
// the rest of the core never sees a file descriptor. Every call keeps the system's reason for a
// failure in errorString().
class NativeFile {
public:
    enum class Access { Read, ReadWrite };

    struct Status {
        bool regular = false;
        bool directory = false;
        std::int64_t size = 0;
    };

    NativeFile() = default;
    ~NativeFile();
    NativeFile(const NativeFile&) = delete;
    NativeFile& operator=(const NativeFile&) = delete;

    // Opens a file that already exists. Never creates, truncates or follows a path other than
    // the one given (a symbolic link leads to its target), and never waits on a named pipe.
    bool open(const QString& path, Access access);
    // True when the last failed open found no file at the path.
    bool notFound() const { return m_notFound; }

    bool status(Status& status);
    // Reads up to size bytes at offset; returns how many it read (fewer at the end of the
    // file), or -1.
    std::int64_t readAt(std::int64_t offset, void* data, std::int64_t size);
    // Writes size bytes at offset with one call; returns how many it wrote, or -1.
    std::int64_t writeAt(std::int64_t offset, const void* data, std::int64_t size);
    // Waits until what was written is on the disk.
    bool sync();

    QString errorString() const { return m_error; }

private:
    bool fail();

    int m_fd = -1;
    bool m_notFound = false;
    QString m_error;
};

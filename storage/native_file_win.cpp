// The file calls on Windows, each on the file's own HANDLE.
#include "storage/native_file.h"

#include <QString>

#include <windows.h>

#include <algorithm>
#include <limits>

namespace {

// Paths this long need the \\?\ form, which passes them to the file system as they are. Shorter
// ones keep the ordinary form, in which NUL and CON name the devices.
constexpr std::size_t kLongPath = MAX_PATH - 12;

std::wstring systemPath(const std::filesystem::path& path) {
    if (path.native().size() < kLongPath)
        return path.native();
    std::wstring full = std::filesystem::absolute(path).lexically_normal().make_preferred();
    if (full.starts_with(LR"(\\?\)"))
        return full;
    if (full.starts_with(LR"(\\)"))
        return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

HANDLE handleOf(std::intptr_t handle) {
    return reinterpret_cast<HANDLE>(handle);
}

OVERLAPPED at(std::int64_t offset) {
    OVERLAPPED position{};
    position.Offset = static_cast<DWORD>(offset & 0xFFFFFFFF);
    position.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return position;
}

// ReadFile and WriteFile take at most a DWORD's worth of bytes at a time.
DWORD chunk(std::int64_t size) {
    return static_cast<DWORD>(std::min<std::int64_t>(size, std::numeric_limits<DWORD>::max()));
}

} // namespace

NativeFile::~NativeFile() {
    if (handleOf(m_handle) != INVALID_HANDLE_VALUE)
        ::CloseHandle(handleOf(m_handle));
}

bool NativeFile::fail() {
    m_errorNumber = static_cast<int>(::GetLastError());
    wchar_t* text = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(m_errorNumber), MAKELANGID(LANG_NEUTRAL, SUBLANG_DEFAULT),
        reinterpret_cast<wchar_t*>(&text), 0, nullptr);
    // The system's messages end with a line break, which a one-line message has no room for.
    m_error = length ? QString::fromWCharArray(text, length).trimmed().toStdString()
                     : std::string("unknown error");
    ::LocalFree(text);
    return false;
}

bool NativeFile::open(const std::filesystem::path& path, Access access) {
    // OPEN_EXISTING: a missing file is never created. Other programs may go on reading and
    // writing the file, as they may on Linux; the lock below keeps other copies of QOB out.
    // FILE_FLAG_BACKUP_SEMANTICS lets a folder open, so that it is refused as a folder.
    const DWORD rights = access == Access::Read ? GENERIC_READ : GENERIC_READ | GENERIC_WRITE;
    const HANDLE handle = ::CreateFileW(
        systemPath(path).c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
        nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        m_notFound = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return fail();
    }
    m_notFound = false;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

bool NativeFile::openOrCreate(const std::filesystem::path& path) {
    const HANDLE handle = ::CreateFileW(systemPath(path).c_str(), GENERIC_READ | GENERIC_WRITE,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_ALWAYS, 0, nullptr);
    if (handle == INVALID_HANDLE_VALUE)
        return fail();
    m_created = ::GetLastError() != ERROR_ALREADY_EXISTS;
    m_handle = reinterpret_cast<std::intptr_t>(handle);
    return true;
}

bool NativeFile::syncFolder(const std::filesystem::path&) {
    return true;
}

const bool NativeFile::kHonoursPortableMarker = true;

bool NativeFile::status(Status& status) {
    const HANDLE handle = handleOf(m_handle);
    ::SetLastError(NO_ERROR);
    // NUL, CON, a pipe: not a file on a disk.
    if (::GetFileType(handle) != FILE_TYPE_DISK) {
        if (::GetLastError() != NO_ERROR)
            return fail();
        status = Status{};
        return true;
    }
    FILE_STANDARD_INFO info{};
    if (!::GetFileInformationByHandleEx(handle, FileStandardInfo, &info, sizeof info))
        return fail();
    status.directory = info.Directory;
    status.regular = !info.Directory;
    status.size = info.EndOfFile.QuadPart;
    return true;
}

NativeFile::LockResult NativeFile::tryLock(Lock kind) {
    // The whole file, however long it grows. Windows enforces the lock on every handle but this
    // one: a shared lock keeps writers out, an exclusive one keeps everybody out.
    // LOCKFILE_FAIL_IMMEDIATELY: the caller decides how long to wait.
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY |
                        (kind == Lock::Exclusive ? DWORD{LOCKFILE_EXCLUSIVE_LOCK} : DWORD{0});
    OVERLAPPED whole = at(0);
    if (::LockFileEx(handleOf(m_handle), flags, 0, MAXDWORD, MAXDWORD, &whole))
        return LockResult::Locked;
    const DWORD error = ::GetLastError();
    if (error == ERROR_NOT_SUPPORTED || error == ERROR_INVALID_FUNCTION)
        return LockResult::Locked; // no locks here: nobody else can take one either
    if (error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING)
        return LockResult::Busy;
    return fail(), LockResult::Failed;
}

std::int64_t NativeFile::readAt(std::int64_t offset, void* data, std::int64_t size) {
    const HANDLE handle = handleOf(m_handle);
    OVERLAPPED position = at(offset);
    DWORD n = 0;
    if (!::ReadFile(handle, data, chunk(size), &n, &position)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_HANDLE_EOF)
            return 0;
        m_notSeekable = ::GetFileType(handle) != FILE_TYPE_DISK;
        ::SetLastError(error);
        return fail(), -1;
    }
    return n;
}

std::int64_t NativeFile::writeAt(std::int64_t offset, const void* data, std::int64_t size) {
    OVERLAPPED position = at(offset);
    DWORD n = 0;
    if (!::WriteFile(handleOf(m_handle), data, chunk(size), &n, &position))
        return fail(), -1;
    return n;
}

bool NativeFile::sync() {
    return ::FlushFileBuffers(handleOf(m_handle)) || fail();
}

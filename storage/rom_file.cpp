#include "storage/rom_file.h"

#include "base/rom_error.h"
#include "base/text_fill.h"
#include "game/endzone_reader.h"
#include "game/rom_check.h"
#include "game/rom_layout.h"
#include "storage/native_file.h"
#include "storage/path_text.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr bool withinOneBlock(RomSpan span) {
    return span.first / kEditBlockSize == span.last / kEditBlockSize;
}
// Every edit of the program writes within one block (see writeSpan), and one read of
// kRomSpanLimit bytes fetches the signature byte with the bytes of any edit or readout.
static_assert(withinOneBlock(colourSpan()) && withinOneBlock(nameSpan(EndzoneSide::Left)) &&
              withinOneBlock(nameSpan(EndzoneSide::Right)));
static_assert(std::max(kEndzonesSpan.last, SignatureOffset) -
                  std::min(kEndzonesSpan.first, SignatureOffset) <
              kRomSpanLimit);

// The system's reason for the last failure of file, with its error number.
std::string systemReason(const NativeFile& file) {
    if (file.errorNumber() == 0)
        return "the system gave no reason";
    return fillIn("%1 (error %2)", {file.errorString(), std::to_string(file.errorNumber())});
}

// "Could not change ..." for an edit, "Could not read ..." for a readout. After an edit the
// file is as it was: nothing of the edit reached it, or what did was put back.
[[noreturn]] void refuse(const std::filesystem::path& path, NativeFile::Access access,
                         const std::string& why) {
    throw RomError(romRefusal(access != NativeFile::Access::Read, shownPath(path), why));
}

// The edit failed and so did putting the old bytes back: the file's state is not known.
[[noreturn]] void refuseUnsure(const std::filesystem::path& path, const std::string& why,
                               const std::string& state) {
    throw RomError(fillIn("Could not finish the change to \"%1\": %2. %3; check it or restore a "
                          "copy.",
                          {shownPath(path), why, state}),
                   true);
}

// Writes each change's after-bytes with one write, then waits until all are on the disk. When a
// write or the sync fails, it writes back the before-bytes of everything it wrote and waits for
// them, so that the file is as it was, and throws RomError with the reason; when that fails
// too, the RomError says that the file may hold a mix (fileUnsure).
void writeChanges(NativeFile& file, const std::filesystem::path& path,
                  const std::vector<RomChange>& changes) {
    constexpr auto access = NativeFile::Access::ReadWrite;
    // The before-bytes of the first count changes, and the first partial bytes of the next.
    const auto putBack = [&](std::size_t count, std::int64_t partial) {
        bool whole = true;
        for (std::size_t i = 0; i < changes.size() && i <= count; ++i) {
            const std::int64_t length = i < count ? std::ssize(changes[i].before) : partial;
            if (length > 0)
                whole =
                    file.writeAt(changes[i].first, changes[i].before.data(), length) == length &&
                    whole;
        }
        return whole && file.sync();
    };
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const RomChange& change = changes[i];
        const std::int64_t length = std::ssize(change.after);
        const auto written = file.writeAt(change.first, change.after.data(), length);
        if (written == length)
            continue;
        // A write cut short (a full disk, a file size limit) put only the first bytes in place:
        // the old ones go back so that the ROM is not left half changed.
        const std::string reason = written < 0 ? systemReason(file)
                                   : written == 0
                                       ? std::string("no bytes could be written")
                                       : fillIn("only %1 of %2 bytes could be written",
                                                {std::to_string(written), std::to_string(length)});
        if (i == 0 && written <= 0)
            refuse(path, access, reason);
        if (!putBack(i, std::max<std::int64_t>(written, 0)))
            refuseUnsure(path, reason, "The changed part of the file may now be damaged");
        refuse(path, access, reason);
    }
    if (!file.sync()) {
        // After a failed sync the system's copy of the file can no longer be trusted to match
        // the disk, nor the disk to hold the new bytes: write the old ones again, so that the
        // file is as it was once that write is on the disk.
        const std::string reason = systemReason(file);
        if (!putBack(changes.size(), 0))
            refuseUnsure(path, reason, "The file may now hold the new bytes or the old ones");
        refuse(path, access, reason);
    }
}

// Checks, through the file opened at path, that it is a regular file long enough for every
// offset the program reads or writes; then takes the lock (shared to read, exclusive to
// write), which lasts until file is closed. Returns the file's size. Throws RomError otherwise.
std::int64_t lockRom(NativeFile& file, const std::filesystem::path& path,
                     NativeFile::Access access) {
    NativeFile::Status status;
    if (!file.status(status))
        refuse(path, access, systemReason(file));
    if (!status.regular)
        refuse(path, access, "it is not a regular file");
    if (status.size < kEditableRomSize)
        refuse(path, access, tooShortReason());

    // From here until the file is closed no other copy of the program writes it (nor reads it,
    // while this one writes): the left colour's bytes enclose the right colour's byte, so an
    // edit rewrites bytes of the other side, and another edit in between would be lost.
    const auto kind =
        access == NativeFile::Access::Read ? NativeFile::Lock::Shared : NativeFile::Lock::Exclusive;
    switch (file.lockWithin(kind, kLockWait)) {
    case NativeFile::LockResult::Locked:
        break;
    case NativeFile::LockResult::Busy:
        refuse(path, access, "it is being changed by another program");
    case NativeFile::LockResult::Failed:
        refuse(path, access, systemReason(file));
    }
    return status.size;
}

// Opens the ROM at path, then lockRom.
std::int64_t openLockedRom(NativeFile& file, const std::filesystem::path& path,
                           NativeFile::Access access) {
    if (!file.open(path, access))
        refuse(path, access, systemReason(file));
    return lockRom(file, path, access);
}

// Reads exactly size bytes at offset, reading on while the system gives fewer. The file may
// have been cut short since its size was taken: a read that comes back empty means just that.
void readExactly(NativeFile& file, const std::filesystem::path& path, NativeFile::Access access,
                 RomOffset offset, void* data, std::int64_t size) {
    auto* bytes = static_cast<char*>(data);
    for (std::int64_t done = 0; done < size;) {
        const auto read = file.readAt(offset + done, bytes + done, size - done);
        if (read < 0)
            refuse(path, access, systemReason(file));
        if (read == 0)
            refuse(path, access, tooShortReason());
        done += read;
    }
}

void checkSignature(const std::filesystem::path& path, NativeFile::Access access,
                    unsigned char signature) {
    if (signature != SignatureByte)
        refuse(path, access, notTheGameReason());
}

// openLockedRom, then the bytes from first to last into buffer. The signature byte comes with
// them in one positioned read when both fit in buffer (they always do for the program's own
// reads and edits). Returns where the span starts in buffer: at its start unless the signature
// byte came first.
char* openSupportedRom(NativeFile& file, const std::filesystem::path& path,
                       NativeFile::Access access, RomOffset first, RomOffset last,
                       std::span<char> buffer, bool opened = false) {
    if (first < 0 || last < first || last - first >= kRomSpanLimit)
        refuse(path, access,
               fillIn("the bytes asked for do not lie within one %1-byte page",
                      {std::to_string(kRomSpanLimit)}));
    if (opened)
        lockRom(file, path, access);
    else
        openLockedRom(file, path, access);
    const RomOffset readFirst = std::min(first, SignatureOffset);
    const std::int64_t readLength = std::max(last, SignatureOffset) - readFirst + 1;
    unsigned char signature = 0;
    char* span = buffer.data();
    if (readLength <= std::int64_t(buffer.size())) {
        readExactly(file, path, access, readFirst, buffer.data(), readLength);
        signature = static_cast<unsigned char>(buffer[SignatureOffset - readFirst]);
        span = buffer.data() + (first - readFirst);
    } else {
        readExactly(file, path, access, SignatureOffset, &signature, 1);
        readExactly(file, path, access, first, span, last - first + 1);
    }
    checkSignature(path, access, signature);
    return span;
}

// The reason a file that was opened could not be read.
std::string unreadableReason(NativeFile& file) {
    NativeFile::Status status;
    if (!file.status(status))
        return file.errorString();
    if (status.directory)
        return "it is a folder";
    return "the file could not be read";
}

// The one step of every write: open, lock and check the ROM, read the span from first to last
// (and the signature byte) with one read, let fill change the span in place, write it with one
// write and wait until it is on the disk; put the old bytes back when that fails. fill returns
// false to have nothing written.
template <typename Fill>
bool writeSpan(const std::filesystem::path& path, RomOffset first, RomOffset last,
               RomChange* change, Fill fill) {
    // The whole span goes out in one write, and it lies within one 512-byte block aligned to
    // 512: disks write such a block whole, so that even a power cut in the middle of the write
    // leaves all the old bytes or all the new ones, never a mix. Every edit of the program
    // keeps to this (checked where the program is built); a span that does not is refused
    // before the file is opened.
    constexpr auto access = NativeFile::Access::ReadWrite;
    if (first < 0 || last < first || first / kEditBlockSize != last / kEditBlockSize)
        refuse(path, access,
               fillIn("the bytes of the edit do not lie within one %1-byte block",
                      {std::to_string(kEditBlockSize)}));

    NativeFile file;
    std::array<char, kRomSpanLimit> buffer;
    char* const span = openSupportedRom(file, path, access, first, last, buffer);
    const std::int64_t length = last - first + 1;

    // Keep the span as it was, for putting it back when the write fails: it lies within one
    // 512-byte block, so this is one short copy on the stack.
    std::array<char, kEditBlockSize> before;
    std::memcpy(before.data(), span, static_cast<std::size_t>(length));
    if (!fill(span))
        return false;
    const bool changed = std::memcmp(before.data(), span, static_cast<std::size_t>(length)) != 0;
    const auto size = static_cast<std::size_t>(length);
    writeChanges(file, path, {{first, Bytes(before.data(), size), Bytes(span, size)}});
    if (change && changed)
        *change = {first, Bytes(before.data(), size), Bytes(span, size)};
    return true;
}

// What the signature byte of the file opened (or not) at path says, read without a lock: no
// edit ever writes that byte, so another program's edit cannot change the answer.
RomCheck checkSignatureByte(NativeFile& file, bool opened, const std::filesystem::path& path) {
    auto found = [](CheckResult result) { return RomCheck{result, {}, {}, {}}; };
    auto openFailed = [](const std::string& why) {
        return RomCheck{CheckResult::OpenFailed, why, {}, {}};
    };
    if (path.empty())
        return openFailed("no file name was given");
    if (!opened)
        return file.notFound() ? found(CheckResult::NotSupported) : openFailed(file.errorString());
    // The read itself tells what kind of file this is, without asking for its status: a folder
    // cannot be read, a pipe or a terminal cannot be read at an offset, a device reads like a
    // file (and is then refused by every edit, which does ask).
    unsigned char byte = 0;
    const auto read = file.readAt(SignatureOffset, &byte, 1);
    if (read < 0)
        return file.notSeekable() ? found(CheckResult::NotSupported)
                                  : openFailed(unreadableReason(file));
    return found(read == 1 && byte == SignatureByte ? CheckResult::Supported
                                                    : CheckResult::NotSupported);
}

// Why every read refuses the file opened (or not) at path: the checks of openLockedRom and the
// signature byte, in that order.
std::string readRefusal(NativeFile& file, bool opened, const std::filesystem::path& path) {
    constexpr auto access = NativeFile::Access::Read;
    try {
        if (!opened)
            refuse(path, access, systemReason(file));
        lockRom(file, path, access);
        unsigned char signature = 0;
        readExactly(file, path, access, SignatureOffset, &signature, 1);
        checkSignature(path, access, signature);
    } catch (const RomError& error) {
        return error.message();
    }
    // Only a file that was changed while it was being checked gets here.
    return fillIn("\"%1\" is not a Tecmo Super Bowl rom.", {pathText(path)});
}

} // namespace

namespace {

// What the file opened (or not) at path is to the program, and, for any but Supported, why.
RomCheck checkThrough(NativeFile& file, bool opened, const std::filesystem::path& path) {
    RomCheck check = checkSignatureByte(file, opened, path);
    if (check.result != CheckResult::Supported)
        check.refusal = readRefusal(file, opened, path);
    return check;
}

} // namespace

RomCheck checkRom(const std::filesystem::path& path) {
    NativeFile file;
    // Even an empty path is given to the system, whose answer is the reason every read gives.
    const bool opened = file.open(path, NativeFile::Access::Read);
    return checkThrough(file, opened, path);
}

CheckedRom::CheckedRom(const std::filesystem::path& path, LockedRom::Purpose purpose)
    : m_path(path) {
    // A file that cannot be opened for writing is checked as a reader sees it (checkRom): the
    // change opens it again and says why it cannot be written.
    bool opened =
        purpose == LockedRom::Purpose::Change && m_file.open(path, NativeFile::Access::ReadWrite);
    m_writable = opened;
    if (!opened)
        opened = m_file.open(path, NativeFile::Access::Read);
    m_check = checkThrough(m_file, opened, path);
    m_open = m_check.result == CheckResult::Supported;
}

CheckedRom::~CheckedRom() = default;

std::unique_ptr<LockedRom> CheckedRom::lock(LockedRom::Purpose purpose) {
    if (!m_open || (purpose == LockedRom::Purpose::Change && !m_writable))
        return std::make_unique<LockedRom>(m_path, purpose);
    m_open = false;
    return std::make_unique<LockedRom>(std::move(m_file), m_path, purpose);
}

void writePatch(const std::filesystem::path& path, const RomPatch& patch, RomChange* change) {
    if (change)
        *change = {};
    if (patch.empty())
        return;
    // One pass with no calls: the patch has a hundred or more bytes for a name.
    RomOffset first = patch.front().offset;
    RomOffset last = first;
    for (const BytePatch& byte : patch) {
        first = std::min(first, byte.offset);
        last = std::max(last, byte.offset);
    }
    writeSpan(path, first, last, change, [&](char* span) {
        for (const BytePatch& byte : patch)
            span[byte.offset - first] = static_cast<char>(byte.value);
        return true;
    });
}

bool rewriteSpan(const std::filesystem::path& path, RomOffset first, BytesView from, BytesView to) {
    if (from.size() != to.size() || from.empty())
        refuse(path, NativeFile::Access::ReadWrite,
               "the bytes to write do not match the bytes they replace");
    const std::size_t length = to.size();
    return writeSpan(path, first, first + std::ssize(to) - 1, nullptr, [&](char* span) {
        if (std::memcmp(span, from.data(), length) != 0)
            return false;
        std::memcpy(span, to.data(), length);
        return true;
    });
}

void readRomSpan(const std::filesystem::path& path, RomOffset first, std::span<char> into) {
    constexpr auto access = NativeFile::Access::Read;
    NativeFile file;
    const char* span =
        openSupportedRom(file, path, access, first, first + std::int64_t(into.size()) - 1, into);
    // The span sits at the start of into unless the signature byte was read ahead of it.
    if (span != into.data())
        std::memmove(into.data(), span, into.size());
}

LockedRom::LockedRom(const std::filesystem::path& path, Purpose purpose)
    : LockedRom(NativeFile(), path, purpose, false) {}

LockedRom::LockedRom(NativeFile&& file, const std::filesystem::path& path, Purpose purpose)
    : LockedRom(std::move(file), path, purpose, true) {}

LockedRom::LockedRom(NativeFile&& file, const std::filesystem::path& path, Purpose purpose,
                     bool opened)
    : m_file(std::move(file)), m_path(path) {
    std::array<char, kRomSpanLimit> buffer;
    const auto access =
        purpose == Purpose::Change ? NativeFile::Access::ReadWrite : NativeFile::Access::Read;
    const char* span = openSupportedRom(m_file, path, access, kEndzonesSpan.first,
                                        kEndzonesSpan.last, buffer, opened);
    m_endzones = Bytes(span, static_cast<std::size_t>(kEndzonesSpan.length()));
}

LockedRom::~LockedRom() = default;

void LockedRom::write(const std::vector<RomChange>& changes) {
    for (const RomChange& change : changes) {
        const RomOffset last = change.first + std::ssize(change.after) - 1;
        // Each write lies within one 512-byte block, which disks write whole (see writeSpan).
        if (change.after.empty() || change.before.size() != change.after.size() ||
            change.first < kEndzonesSpan.first || last > kEndzonesSpan.last ||
            change.first / kEditBlockSize != last / kEditBlockSize)
            refuse(m_path, NativeFile::Access::ReadWrite,
                   fillIn("the bytes of the edit do not lie within one %1-byte block",
                          {std::to_string(kEditBlockSize)}));
    }
    writeChanges(m_file, m_path, changes);
    for (const RomChange& change : changes)
        m_endzones.replace(static_cast<std::size_t>(change.first - kEndzonesSpan.first),
                           change.after.size(), change.after);
}

namespace {

// Every byte of the ROM opened (and locked) as file, of size bytes.
Bytes imageOf(NativeFile& file, const std::filesystem::path& path, std::int64_t size) {
    constexpr auto access = NativeFile::Access::Read;
    if (size > kMaxRomImageSize) {
        unsigned char signature = 0;
        readExactly(file, path, access, SignatureOffset, &signature, 1);
        checkSignature(path, access, signature);
        refuse(path, access, tooLargeReason());
    }
    Bytes image(static_cast<std::size_t>(size), '\0');
    readExactly(file, path, access, 0, image.data(), size);
    checkSignature(path, access, static_cast<unsigned char>(image[SignatureOffset]));
    return image;
}

} // namespace

Bytes readRomImage(const std::filesystem::path& path) {
    NativeFile file;
    return imageOf(file, path, openLockedRom(file, path, NativeFile::Access::Read));
}

Bytes LockedRom::image() {
    NativeFile::Status status;
    if (!m_file.status(status))
        refuse(m_path, NativeFile::Access::Read, systemReason(m_file));
    return imageOf(m_file, m_path, status.size);
}

RomReadout readEndzones(const std::filesystem::path& path) {
    // Read straight into a buffer on the stack: the region is decoded once and dropped.
    std::array<char, kEndzonesSpan.length()> buffer;
    readRomSpan(path, kEndzonesSpan.first, buffer);
    return readEndzonesFrom(BytesView(buffer.data(), buffer.size()), kEndzonesSpan.first);
}

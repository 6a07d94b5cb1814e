#include "storage/change_journal.h"

#include "base/text_fill.h"
#include "storage/journal_file_name.h"
#include "storage/native_file.h"
#include "storage/path_text.h"
#include "storage/rom_file.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <utility>

namespace {

// The most of a journal that is read: over four times what the newest changes kept take.
constexpr std::int64_t kMaxJournalSize = std::int64_t{4} * 1024 * 1024;

// Reads size bytes at offset, as many calls as the system needs; fewer when the file ends.
Bytes readBytes(NativeFile& file, std::int64_t offset, std::int64_t size) {
    Bytes bytes(static_cast<std::size_t>(size), '\0');
    std::int64_t done = 0;
    while (done < size) {
        const auto read = file.readAt(offset + done, bytes.data() + done, size - done);
        if (read <= 0)
            break;
        done += read;
    }
    bytes.resize(static_cast<std::size_t>(done));
    return bytes;
}

} // namespace

ChangeJournal::ChangeJournal(const std::filesystem::path& romPath)
    : m_romPath(romPath), m_path(folder() / journalFileName(romPath)) {}

ChangeJournal::~ChangeJournal() = default;

std::filesystem::path ChangeJournal::folder() {
    if (NativeFile::kHonoursPortableMarker && QCoreApplication::instance()) {
        const std::filesystem::path program =
            QCoreApplication::applicationDirPath().toStdU16String();
        std::error_code error;
        if (std::filesystem::is_regular_file(program / "portable", error))
            return program / "history";
    }
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return std::filesystem::path(data.toStdU16String()) / "QOB";
}

Bytes ChangeJournal::romPathBytes() const {
    return QString::fromStdU16String(m_romPath.u16string()).toStdString();
}

void ChangeJournal::becomeUnusable(const std::string& why) {
    m_state = FileState::Unusable;
    m_changing.reset();
    if (!std::exchange(m_problemTold, true))
        m_problem = why;
}

void ChangeJournal::damaged(const std::string& why) {
    // Told once: the same damage read again (before the file is written anew) is not news.
    if (std::exchange(m_damageTold, true))
        return;
    m_damage = fillIn(R"(The history of "%1" in "%2" %3.)",
                      {shownPath(m_romPath.filename()), shownPath(m_path), why});
}

std::string ChangeJournal::takeDamage() {
    return std::exchange(m_damage, {});
}

std::string ChangeJournal::takeProblem() {
    return std::exchange(m_problem, {});
}

bool ChangeJournal::openLocked(std::unique_ptr<NativeFile>& file, bool forChange) {
    file = std::make_unique<NativeFile>();
    const auto access = forChange ? NativeFile::Access::ReadWrite : NativeFile::Access::Read;
    if (!file->open(m_path, access)) {
        // A data folder that is not a folder holds no journal: making one will say why.
        std::error_code error;
        if (!file->notFound() && std::filesystem::is_directory(m_path.parent_path(), error))
            return becomeUnusable(fillIn("its history \"%1\" could not be opened: %2",
                                         {shownPath(m_path), file->errorString()})),
                   false;
        if (m_readSize > 0) {
            // Removed since: what this journal knew is gone from the disk.
            m_log.forgetUnits();
            ++m_epoch;
        }
        m_readSize = 0;
        m_state = FileState::Absent;
        return false;
    }
    switch (file->lockWithin(forChange ? NativeFile::Lock::Exclusive : NativeFile::Lock::Shared,
                             kLockWait)) {
    case NativeFile::LockResult::Locked:
        break;
    case NativeFile::LockResult::Busy:
        return becomeUnusable(
                   fillIn("its history \"%1\" is in use by another program", {shownPath(m_path)})),
               false;
    case NativeFile::LockResult::Failed:
        return becomeUnusable(fillIn("its history \"%1\" could not be locked: %2",
                                     {shownPath(m_path), file->errorString()})),
               false;
    }
    return true;
}

void ChangeJournal::refresh(bool forChange) {
    // Still open and locked for a change since the last refresh: read on through it.
    std::unique_ptr<NativeFile> file = forChange ? std::move(m_changing) : nullptr;
    m_changing.reset();
    if (m_state == FileState::Unusable || m_state == FileState::Foreign)
        return; // memory only: the file is never read again, nor written from memory
    if (!file && !openLocked(file, forChange))
        return;
    NativeFile::Status status;
    const bool known = file->status(status);
    if (!known || !status.regular)
        return becomeUnusable(
            fillIn("its history \"%1\" could not be read: %2",
                   {shownPath(m_path), known ? std::string("not a file") : file->errorString()}));
    bool whole =
        m_state != FileState::InSync || m_version != kJournalVersion || status.size < m_readSize;
    if (!whole) {
        // Written anew since (by another copy, trimming it) when its generation differs.
        const Bytes head = readBytes(*file, 0, kJournalFixedHeader);
        whole = std::ssize(head) != kJournalFixedHeader ||
                headerGeneration(head.data()) != m_generation;
    }
    if (whole) {
        readWhole(*file, status.size);
    } else if (status.size > m_readSize) {
        const std::int64_t readable = std::min(status.size, kMaxJournalSize);
        const Bytes tail = readBytes(*file, m_readSize, readable - m_readSize);
        const std::int64_t start = m_readSize;
        readRecords(tail, kJournalVersion);
        if (m_readSize != start + std::ssize(tail) || readable != status.size)
            m_state = FileState::Damaged;
    }
    if (forChange)
        m_changing = std::move(file);
}

void ChangeJournal::readWhole(NativeFile& file, std::int64_t size) {
    m_log.clear();
    m_readSize = 0;
    ++m_epoch;
    const Bytes bytes = readBytes(file, 0, std::min(size, kMaxJournalSize));
    JournalHeader header;
    const JournalStart start = journalStart(bytes, romPathBytes(), header);
    if (!start.why.empty())
        damaged(start.why);
    if (start.kind != JournalStart::Kind::Read) {
        m_state = start.kind == JournalStart::Kind::Newer ? FileState::Foreign : FileState::Damaged;
        return;
    }
    m_version = header.version;
    m_generation = header.generation;
    m_readSize = header.length;
    m_state = FileState::InSync;
    readRecords(BytesView(bytes).substr(static_cast<std::size_t>(header.length)), m_version);
    if (m_readSize == size)
        m_damageTold = false;
    else
        m_state = FileState::Damaged;
    if (size > kMaxJournalSize)
        damaged(fillIn("is too large; QOB keeps the %1 entries at its start",
                       {std::to_string(m_log.records())}));
}

void ChangeJournal::readRecords(BytesView bytes, std::uint32_t version) {
    std::string damage;
    m_readSize += m_log.read(bytes, version, damage);
    if (!damage.empty())
        damaged(damage);
}

std::int64_t ChangeJournal::now() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

void ChangeJournal::keep(const Bytes& records) {
    appendBytes(records);
}

bool ChangeJournal::appendBytes(const Bytes& bytes) {
    if (m_state == FileState::Unusable || m_state == FileState::Foreign)
        return false;
    // No file yet, a damaged or older one, or one that holds too many changes: written anew,
    // with every record known.
    if (m_state != FileState::InSync || m_version != kJournalVersion || !m_changing ||
        m_log.tooMany())
        return writeAnew();
    // Held under the exclusive lock since it was read: it ends where the reading ended.
    const auto size = std::ssize(bytes);
    const auto written = m_changing->writeAt(m_readSize, bytes.data(), size);
    if (written != size || !m_changing->sync())
        return becomeUnusable(fillIn("its history \"%1\" could not be written: %2",
                                     {shownPath(m_path), written < 0 || written == size
                                                             ? m_changing->errorString()
                                                             : "the disk took only part of it"})),
               false;
    m_readSize += size;
    return true;
}

bool ChangeJournal::writeAnew() {
    const auto cannot = [&](const std::string& why) {
        becomeUnusable(fillIn("the folder \"%1\" cannot be written: %2",
                              {shownPath(m_path.parent_path()), why}));
        return false;
    };
    std::error_code error;
    // A call a signal interrupted did nothing: it is made again.
    do
        std::filesystem::create_directories(m_path.parent_path(), error);
    while (error == std::errc::interrupted);
    if (error)
        return cannot(QString::fromLocal8Bit(error.message().c_str()).toStdString());

    const std::uint64_t generation = QRandomGenerator::global()->generate64();
    std::vector<JournalUnit> keptUnits;
    const Bytes bytes = m_log.rewritten(romPathBytes(), generation, keptUnits);
    const auto size = std::ssize(bytes);
    auto written = std::make_unique<NativeFile>();
    if (m_state == FileState::Absent) {
        // The first write: a new file, made and filled with one write.
        if (!written->openOrCreate(m_path))
            return cannot(written->errorString());
        NativeFile::Status status;
        if (written->lockWithin(NativeFile::Lock::Exclusive, kLockWait) !=
                NativeFile::LockResult::Locked ||
            !written->status(status) || status.size != 0)
            return becomeUnusable(fillIn("its history \"%1\" is in use by another program",
                                         {shownPath(m_path)})),
                   false;
        if (written->writeAt(0, bytes.data(), size) != size || !written->sync())
            return becomeUnusable(fillIn("its history \"%1\" could not be written: %2",
                                         {shownPath(m_path), written->errorString()})),
                   false;
        if (written->created())
            NativeFile::syncFolder(m_path.parent_path());
    } else {
        // Written anew in a file of its own that then takes the old one's place, so that a
        // crash leaves the old file or the new one.
        QSaveFile file(QString::fromStdU16String(m_path.u16string()));
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), size) != size ||
            !file.commit())
            return cannot(file.errorString().toStdString());
        NativeFile::syncFolder(m_path.parent_path());
        // The file in the folder is the new one: the rest of the change goes there.
        if (!written->open(m_path, NativeFile::Access::ReadWrite) ||
            written->lockWithin(NativeFile::Lock::Exclusive, kLockWait) !=
                NativeFile::LockResult::Locked)
            return becomeUnusable(fillIn("its history \"%1\" could not be opened: %2",
                                         {shownPath(m_path), written->errorString()})),
                   false;
    }
    m_changing = std::move(written);
    m_log.adopt(std::move(keptUnits));
    ++m_epoch;
    m_readSize = size;
    m_generation = generation;
    m_version = kJournalVersion;
    m_state = FileState::InSync;
    m_damageTold = false;
    return true;
}

void ChangeJournal::endChange() {
    m_changing.reset();
}

#include "change_journal.h"

#include "message_text.h"
#include "native_file.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <system_error>
#include <utility>

// The file: a header, then entries, each on its own and each with its checksum, so that a
// reader keeps every entry before the first one that fails.
//   header: "QOB journal\n", version (u32), generation (u64), path length (u32), the ROM's
//           canonical path in UTF-8, CRC-32 of all of it (u32)
//   entry:  body length (u32), body, CRC-32 of the length and the body (u32)
//   body:   kind, side, part, front end (u8 each), sequence (u64), time (i64), target (u64),
//           first offset (i64), before length (u32), after length (u32), before, after
// Numbers are little-endian. The generation is new each time the file is written anew, so that
// a reader that read part of it knows whether the rest follows on.

namespace {

constexpr char kMagic[] = "QOB journal\n";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
constexpr std::uint32_t kVersion = 1;
constexpr std::int64_t kFixedHeader = kMagicLength + 4 + 8 + 4;
constexpr std::int64_t kFixedBody = 4 + 8 + 8 + 8 + 8 + 4 + 4;
// The largest entry: two spans of one block each.
constexpr std::int64_t kMaxBody = kFixedBody + 2 * std::int64_t{512};
// Around each entry's body: its length before it, the checksum of both after it.
constexpr std::int64_t kEntryFrame = 4 + 4;
// The most of a journal that is read: over four times what the newest entries kept take.
constexpr std::int64_t kMaxJournalSize = std::int64_t{4} * 1024 * 1024;
// Entries kept when the file is written anew, and how many more it may hold before it is.
constexpr std::size_t kKeptEntries = 1000;
constexpr std::size_t kTrimAt = kKeptEntries + 100;

std::uint32_t crc(const char* data, std::int64_t length) {
    return static_cast<std::uint32_t>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(data), static_cast<uInt>(length)));
}

template <typename T> void put(QByteArray& out, T value) {
    char bytes[sizeof(T)];
    qToLittleEndian(value, bytes);
    out.append(bytes, sizeof(T));
}

template <typename T> T take(const char*& at) {
    const T value = qFromLittleEndian<T>(at);
    at += sizeof(T);
    return value;
}

// Whether an entry's length field gives a length that some entry has.
bool plausibleBodyLength(std::uint32_t bodyLength) {
    return bodyLength >= kFixedBody && bodyLength <= kMaxBody;
}

QByteArray headerBytes(const std::filesystem::path& romPath, std::uint64_t generation) {
    const QByteArray path = QString::fromStdU16String(romPath.u16string()).toUtf8();
    QByteArray out(kMagic, kMagicLength);
    put<std::uint32_t>(out, kVersion);
    put<std::uint64_t>(out, generation);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(path.size()));
    out.append(path);
    put<std::uint32_t>(out, crc(out.constData(), out.size()));
    return out;
}

void appendEntry(QByteArray& out, const JournalEntry& entry) {
    QByteArray body;
    body.reserve(kFixedBody + entry.change.before.size() + entry.change.after.size());
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.kind));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.side));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.part));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.frontEnd));
    put<std::uint64_t>(body, entry.sequence);
    put<std::int64_t>(body, entry.time);
    put<std::uint64_t>(body, entry.target);
    put<std::int64_t>(body, entry.change.first);
    put<std::uint32_t>(body, static_cast<std::uint32_t>(entry.change.before.size()));
    put<std::uint32_t>(body, static_cast<std::uint32_t>(entry.change.after.size()));
    body.append(entry.change.before);
    body.append(entry.change.after);
    const qsizetype start = out.size();
    put<std::uint32_t>(out, static_cast<std::uint32_t>(body.size()));
    out.append(body);
    put<std::uint32_t>(out, crc(out.constData() + start, out.size() - start));
}

// One entry read from at, with at most available bytes there; nullopt when they do not hold a
// whole entry that passes its checksum and makes sense.
std::optional<JournalEntry> readEntry(const char* at, std::int64_t available,
                                      std::int64_t& length) {
    if (available < kEntryFrame)
        return std::nullopt;
    const char* cursor = at;
    const auto bodyLength = take<std::uint32_t>(cursor);
    if (!plausibleBodyLength(bodyLength) || available < kEntryFrame + bodyLength)
        return std::nullopt;
    const char* end = at + 4 + bodyLength;
    if (qFromLittleEndian<std::uint32_t>(end) != crc(at, 4 + bodyLength))
        return std::nullopt;
    JournalEntry entry;
    const auto kind = take<std::uint8_t>(cursor);
    const auto side = take<std::uint8_t>(cursor);
    const auto part = take<std::uint8_t>(cursor);
    const auto frontEnd = take<std::uint8_t>(cursor);
    if (kind > static_cast<std::uint8_t>(EntryKind::Repair) || side > 1 || part > 1 || frontEnd > 1)
        return std::nullopt;
    entry.kind = static_cast<EntryKind>(kind);
    entry.side = static_cast<EndzoneSide>(side);
    entry.part = static_cast<EndzonePart>(part);
    entry.frontEnd = static_cast<FrontEnd>(frontEnd);
    entry.sequence = take<std::uint64_t>(cursor);
    entry.time = take<std::int64_t>(cursor);
    entry.target = take<std::uint64_t>(cursor);
    entry.change.first = take<std::int64_t>(cursor);
    const auto beforeLength = take<std::uint32_t>(cursor);
    const auto afterLength = take<std::uint32_t>(cursor);
    if (kFixedBody + std::int64_t{beforeLength} + afterLength != bodyLength)
        return std::nullopt;
    entry.change.before = QByteArray(cursor, beforeLength);
    entry.change.after = QByteArray(cursor + beforeLength, afterLength);
    // An entry covers one whole span, and only an Original has no after-bytes.
    const auto span = journalSpanAt(entry.change.first);
    if (!span || journalSpan(*span).first != entry.change.first ||
        journalSpan(*span).length() != beforeLength ||
        (entry.kind == EntryKind::Original ? afterLength != 0 : afterLength != beforeLength))
        return std::nullopt;
    length = kEntryFrame + bodyLength;
    return entry;
}

// Whether the available bytes at the file's end are the start of an entry whose append was cut
// off: fewer than its length field, or than the plausible length it gives. An append is cut off
// only when the program ends in the middle of it, before it writes the ROM.
bool unfinishedEntry(const char* at, std::int64_t available) {
    if (available < 4)
        return true;
    const auto bodyLength = qFromLittleEndian<std::uint32_t>(at);
    return plausibleBodyLength(bodyLength) && available < kEntryFrame + bodyLength;
}

} // namespace

RomSpan journalSpan(int index) {
    switch (index) {
    case 0:
        return colourSpan();
    case 1:
        return nameSpan(EndzoneSide::Left);
    default:
        return nameSpan(EndzoneSide::Right);
    }
}

std::optional<int> journalSpanAt(RomOffset offset) {
    for (int index = 0; index < kJournalSpans; ++index)
        if (offset >= journalSpan(index).first && offset <= journalSpan(index).last)
            return index;
    return std::nullopt;
}

ChangeJournal::ChangeJournal(const std::filesystem::path& romPath) : m_romPath(romPath) {
    const QByteArray hash =
        QCryptographicHash::hash(QString::fromStdU16String(romPath.u16string()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    std::filesystem::path name = romPath.filename();
    name += "-" + hash.toStdString() + ".journal";
    m_path = folder() / name;
}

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

void ChangeJournal::refresh() {
    if (m_foreign)
        return;
    NativeFile file;
    if (!file.open(m_path, NativeFile::Access::Read)) {
        if (file.notFound() && m_readSize > 0 && !m_unwritable) {
            // Removed since: what this journal knew is gone from the disk.
            m_entries.clear();
            m_readSize = 0;
        }
        return;
    }
    if (file.tryLock(NativeFile::Lock::Shared) != NativeFile::LockResult::Locked)
        return;
    NativeFile::Status status;
    if (!file.status(status) || !status.regular)
        return;
    const std::int64_t size = std::min(status.size, kMaxJournalSize);
    if (size == m_readSize && m_wholeFile)
        return; // nothing new: the usual case
    // Read the whole file when nothing of it was read yet or it is shorter now: written anew.
    QByteArray bytes(size, Qt::Uninitialized);
    std::int64_t done = 0;
    while (done < size) {
        const auto read = file.readAt(done, bytes.data() + done, size - done);
        if (read <= 0)
            break;
        done += read;
    }
    bytes.truncate(done);

    // The header, and whether it is the one read before.
    const char* at = bytes.constData();
    const auto damaged = [&](const QString& why) {
        // Told once: the same damage read again (before the file is written anew) is not news.
        if (std::exchange(m_damageTold, true))
            return;
        m_damage = QStringLiteral("The history of \"%1\" in \"%2\" %3.")
                       .arg(shownPath(m_romPath.filename()), shownPath(m_path), why);
    };
    if (bytes.size() < kFixedHeader || std::memcmp(at, kMagic, kMagicLength) != 0) {
        if (m_readSize == 0 && !bytes.isEmpty())
            damaged(QStringLiteral("is damaged; QOB starts it anew"));
        m_entries.clear();
        m_readSize = 0;
        m_wholeFile = bytes.isEmpty();
        return;
    }
    const char* cursor = at + kMagicLength;
    const auto version = take<std::uint32_t>(cursor);
    if (version > kVersion) {
        damaged(QStringLiteral("was written by a newer QOB; QOB leaves it as it is and keeps "
                               "this session's changes only while it runs"));
        m_foreign = true;
        return;
    }
    take<std::uint64_t>(cursor); // the generation: checked with the header's bytes below
    const auto pathLength = take<std::uint32_t>(cursor);
    const std::int64_t headerLength = kFixedHeader + pathLength + 4;
    if (version != kVersion || bytes.size() < headerLength ||
        qFromLittleEndian<std::uint32_t>(at + headerLength - 4) != crc(at, headerLength - 4) ||
        QByteArray(at + kFixedHeader, pathLength) !=
            QString::fromStdU16String(m_romPath.u16string()).toUtf8()) {
        damaged(QStringLiteral("is damaged; QOB starts it anew"));
        m_entries.clear();
        m_readSize = 0;
        m_wholeFile = false;
        return;
    }

    std::vector<JournalEntry> intact;
    std::int64_t offset = headerLength;
    bool unfinished = false;
    while (offset < bytes.size()) {
        std::int64_t length = 0;
        auto entry = readEntry(at + offset, bytes.size() - offset, length);
        if (!entry) {
            // The change of an unfinished append was never made: nothing is lost, and the next
            // change writes the file anew without it.
            unfinished =
                bytes.size() == status.size && unfinishedEntry(at + offset, bytes.size() - offset);
            break;
        }
        intact.push_back(std::move(*entry));
        offset += length;
    }
    m_wholeFile = offset == status.size;
    if (m_wholeFile)
        m_damageTold = false;
    else if (!unfinished)
        damaged(status.size > kMaxJournalSize
                    ? QStringLiteral("is too large; QOB keeps the %1 entries at its start")
                          .arg(intact.size())
                    : QStringLiteral("is damaged after %1 entries; QOB keeps those and leaves "
                                     "out the rest")
                          .arg(intact.size()));
    m_entries = std::move(intact);
    m_readSize = offset;
}

QString ChangeJournal::takeDamage() {
    return std::exchange(m_damage, QString());
}

std::uint64_t ChangeJournal::nextSequence() const {
    return m_entries.empty() ? 1 : m_entries.back().sequence + 1;
}

std::optional<QByteArray> ChangeJournal::original(int span) const {
    const RomOffset first = journalSpan(span).first;
    for (const JournalEntry& entry : m_entries)
        if (entry.kind == EntryKind::Original && entry.change.first == first)
            return entry.change.before;
    return std::nullopt;
}

QString ChangeJournal::append(std::vector<JournalEntry> entries) {
    // An Original of each span before its first change.
    std::vector<JournalEntry> added;
    for (JournalEntry& entry : entries) {
        const int span = *journalSpanAt(entry.change.first);
        const bool known =
            original(span) || std::any_of(added.begin(), added.end(), [&](const auto& e) {
                return e.kind == EntryKind::Original && e.change.first == entry.change.first;
            });
        if (!known) {
            JournalEntry first = entry;
            first.kind = EntryKind::Original;
            first.change.after.clear();
            added.push_back(std::move(first));
        }
        added.push_back(std::move(entry));
    }
    m_entries.insert(m_entries.end(), added.begin(), added.end());
    if (m_unwritable || m_foreign)
        return {};

    const auto cannot = [&](const QString& why) {
        m_unwritable = true;
        return QStringLiteral("the folder \"%1\" cannot be written: %2")
            .arg(shownPath(m_path.parent_path()), why);
    };
    std::error_code error;
    // A call a signal interrupted did nothing: it is made again.
    do
        std::filesystem::create_directories(m_path.parent_path(), error);
    while (error == std::errc::interrupted);
    if (error)
        return cannot(QString::fromLocal8Bit(error.message().c_str()));

    const std::size_t changes =
        std::count_if(m_entries.begin(), m_entries.end(),
                      [](const JournalEntry& e) { return e.kind != EntryKind::Original; });
    // A damaged file, or one that holds too many entries, is written anew, with these.
    const bool fresh = m_readSize == 0 && m_wholeFile;
    if (!fresh && (!m_wholeFile || changes > kTrimAt))
        return rewrite() ? QString() : cannot(QStringLiteral("the history could not be written"));

    NativeFile file;
    if (!file.openOrCreate(m_path))
        return cannot(file.errorString());
    if (file.tryLock(NativeFile::Lock::Exclusive) != NativeFile::LockResult::Locked)
        return cannot(QStringLiteral("the history is in use by another program"));
    NativeFile::Status status;
    if (!file.status(status))
        return cannot(file.errorString());
    QByteArray bytes;
    std::int64_t at = status.size;
    if (status.size == 0) {
        // A new file: the header and every entry known, with one write.
        bytes = headerBytes(m_romPath, QRandomGenerator::global()->generate64());
        for (const JournalEntry& entry : m_entries)
            appendEntry(bytes, entry);
    } else if (status.size != m_readSize) {
        // Changed by another program since it was read: written anew instead.
        return rewrite() ? QString() : cannot(QStringLiteral("the history could not be written"));
    } else {
        for (const JournalEntry& entry : added)
            appendEntry(bytes, entry);
    }
    const auto written = file.writeAt(at, bytes.constData(), bytes.size());
    if (written != bytes.size() || !file.sync())
        return cannot(written < 0 ? file.errorString()
                                  : QStringLiteral("the disk took only part of the history"));
    if (file.created())
        NativeFile::syncFolder(m_path.parent_path());
    m_readSize = at + bytes.size();
    m_wholeFile = true;
    return {};
}

bool ChangeJournal::rewrite() {
    // Every Original, and the newest changes.
    std::vector<const JournalEntry*> kept;
    std::size_t changes = 0;
    for (std::size_t index = m_entries.size(); index-- > 0;) {
        const JournalEntry& entry = m_entries[index];
        if (entry.kind == EntryKind::Original || ++changes <= kKeptEntries)
            kept.push_back(&entry);
    }
    std::reverse(kept.begin(), kept.end());
    QByteArray bytes = headerBytes(m_romPath, QRandomGenerator::global()->generate64());
    std::vector<JournalEntry> keptEntries;
    for (const JournalEntry* entry : kept) {
        appendEntry(bytes, *entry);
        keptEntries.push_back(*entry);
    }
    QSaveFile file(QString::fromStdU16String(m_path.u16string()));
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    NativeFile::syncFolder(m_path.parent_path());
    m_entries = std::move(keptEntries);
    m_readSize = bytes.size();
    m_wholeFile = true;
    return true;
}

#include "journal_format.h"

#include "journal_spans.h"

#include <QCryptographicHash>
#include <QString>
#include <QtEndian>

#include <zlib.h>

#include <cstring>

// The file: a header, then records, each on its own and each with its checksum, so that a
// reader keeps every record before the first one that fails.
//   header: "QOB journal\n", version (u32), generation (u64), path length (u32), the ROM's
//           canonical path in UTF-8, CRC-32 of all of it (u32)
//   record: body length (u32), body, CRC-32 of the length and the body (u32)
//   body, version 2: kind, side, part, front end, unit spans (u8 each), sequence (u64),
//           time (i64), target (u64), unit (u64), first offset (i64), before length (u32),
//           after length (u32), before, after
//   body, version 1: the same without unit spans and unit
// Numbers are little-endian.

namespace {

constexpr char kMagic[] = "QOB journal\n";
constexpr std::size_t kMagicLength = sizeof kMagic - 1;
static_assert(kJournalFixedHeader == std::int64_t{kMagicLength} + 4 + 8 + 4);

constexpr std::int64_t fixedBody(std::uint32_t version) {
    return version == 1 ? 4 + 8 + 8 + 8 + 8 + 4 + 4 : 5 + 8 + 8 + 8 + 8 + 8 + 4 + 4;
}
// The largest record: two spans of one block each.
constexpr std::int64_t maxBody(std::uint32_t version) {
    return fixedBody(version) + 2 * std::int64_t{512};
}
// Around each record's body: its length before it, the checksum of both after it.
constexpr std::int64_t kEntryFrame = 4 + 4;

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

// Whether a record's length field gives a length that some record has.
bool plausibleBodyLength(std::uint32_t version, std::uint32_t bodyLength) {
    return bodyLength >= fixedBody(version) && bodyLength <= maxBody(version);
}

bool spanless(EntryKind kind) {
    return kind == EntryKind::Commit || kind == EntryKind::Rollback;
}

} // namespace

QByteArray headerBytes(const QByteArray& romPath, std::uint64_t generation) {
    QByteArray out(kMagic, kMagicLength);
    put<std::uint32_t>(out, kJournalVersion);
    put<std::uint64_t>(out, generation);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(romPath.size()));
    out.append(romPath);
    put<std::uint32_t>(out, crc(out.constData(), out.size()));
    return out;
}

HeaderRead readHeader(const char* at, std::int64_t available, JournalHeader& header) {
    if (available < std::int64_t{kMagicLength} || std::memcmp(at, kMagic, kMagicLength) != 0)
        return available == 0 ? HeaderRead::Short : HeaderRead::NotAJournal;
    if (available < kJournalFixedHeader)
        return HeaderRead::Short;
    const char* cursor = at + kMagicLength;
    header.version = take<std::uint32_t>(cursor);
    header.generation = take<std::uint64_t>(cursor);
    const auto pathLength = take<std::uint32_t>(cursor);
    if (header.version > kJournalVersion)
        return HeaderRead::Newer;
    if (header.version == 0 || pathLength > 64 * 1024)
        return HeaderRead::Damaged;
    header.length = kJournalFixedHeader + pathLength + 4;
    if (available < header.length)
        return HeaderRead::Short;
    if (qFromLittleEndian<std::uint32_t>(at + header.length - 4) != crc(at, header.length - 4))
        return HeaderRead::Damaged;
    header.path = QByteArray(at + kJournalFixedHeader, pathLength);
    return HeaderRead::Whole;
}

std::uint64_t headerGeneration(const char* at) {
    return qFromLittleEndian<std::uint64_t>(at + kMagicLength + 4);
}

void appendEntry(QByteArray& out, const JournalEntry& entry) {
    QByteArray body;
    body.reserve(fixedBody(kJournalVersion) + entry.change.before.size() +
                 entry.change.after.size());
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.kind));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.side));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.part));
    put<std::uint8_t>(body, static_cast<std::uint8_t>(entry.frontEnd));
    put<std::uint8_t>(body, entry.unitSpans);
    put<std::uint64_t>(body, entry.sequence);
    put<std::int64_t>(body, entry.time);
    put<std::uint64_t>(body, entry.target);
    put<std::uint64_t>(body, entry.unit);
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

std::optional<JournalEntry> readEntry(std::uint32_t version, const char* at, std::int64_t available,
                                      std::int64_t& length) {
    if (available < kEntryFrame)
        return std::nullopt;
    const char* cursor = at;
    const auto bodyLength = take<std::uint32_t>(cursor);
    if (!plausibleBodyLength(version, bodyLength) || available < kEntryFrame + bodyLength)
        return std::nullopt;
    const char* end = at + 4 + bodyLength;
    if (qFromLittleEndian<std::uint32_t>(end) != crc(at, 4 + bodyLength))
        return std::nullopt;
    JournalEntry entry;
    const auto kind = take<std::uint8_t>(cursor);
    const auto side = take<std::uint8_t>(cursor);
    const auto part = take<std::uint8_t>(cursor);
    const auto frontEnd = take<std::uint8_t>(cursor);
    const auto lastKind = version == 1 ? EntryKind::Repair : EntryKind::Rollback;
    if (kind > static_cast<std::uint8_t>(lastKind) || side > 1 || part > 1 || frontEnd > 1 ||
        (version > 1 && kind == static_cast<std::uint8_t>(EntryKind::Repair)))
        return std::nullopt;
    entry.kind = static_cast<EntryKind>(kind);
    entry.side = static_cast<EndzoneSide>(side);
    entry.part = static_cast<EndzonePart>(part);
    entry.frontEnd = static_cast<FrontEnd>(frontEnd);
    if (version > 1)
        entry.unitSpans = take<std::uint8_t>(cursor);
    entry.sequence = take<std::uint64_t>(cursor);
    entry.time = take<std::int64_t>(cursor);
    entry.target = take<std::uint64_t>(cursor);
    if (version > 1)
        entry.unit = take<std::uint64_t>(cursor);
    entry.change.first = take<std::int64_t>(cursor);
    const auto beforeLength = take<std::uint32_t>(cursor);
    const auto afterLength = take<std::uint32_t>(cursor);
    if (fixedBody(version) + std::int64_t{beforeLength} + afterLength != bodyLength)
        return std::nullopt;
    entry.change.before = QByteArray(cursor, beforeLength);
    entry.change.after = QByteArray(cursor + beforeLength, afterLength);
    length = kEntryFrame + bodyLength;
    if (spanless(entry.kind))
        return beforeLength == 0 && afterLength == 0 ? std::optional(entry) : std::nullopt;
    // A record covers one whole span, and only an Original has no after-bytes.
    const auto span = journalSpanAt(entry.change.first);
    if (!span || journalSpan(*span).bytes.first != entry.change.first ||
        journalSpan(*span).bytes.length() != beforeLength ||
        (entry.kind == EntryKind::Original ? afterLength != 0 : afterLength != beforeLength) ||
        (version > 1 && entry.kind != EntryKind::Original &&
         (entry.unitSpans < 1 || entry.unitSpans > kJournalSpans)))
        return std::nullopt;
    return entry;
}

bool unfinishedEntry(std::uint32_t version, const char* at, std::int64_t available) {
    if (available < 4)
        return true;
    const auto bodyLength = qFromLittleEndian<std::uint32_t>(at);
    return plausibleBodyLength(version, bodyLength) && available < kEntryFrame + bodyLength;
}

std::filesystem::path journalFileName(const std::filesystem::path& romPath) {
    const QByteArray hash =
        QCryptographicHash::hash(QString::fromStdU16String(romPath.u16string()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    std::filesystem::path name = romPath.filename();
    const std::string suffix = "-" + hash.toStdString() + ".journal";
    // Every file system QOB runs on takes names of up to 255 bytes (Linux) or UTF-16 units
    // (Windows): a longer ROM name is cut, whole characters at a time, to leave room for the
    // hash, which alone tells two ROMs apart.
    constexpr std::size_t kLongestName = 255;
    if (name.native().size() + suffix.size() > kLongestName) {
        QString text = QString::fromStdU16String(name.u16string());
        const auto length = [](const QString& part) {
            return std::size_t(std::filesystem::path::preferred_separator == '\\'
                                   ? part.size()
                                   : part.toUtf8().size());
        };
        while (!text.isEmpty() && length(text) + suffix.size() > kLongestName)
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
        name = std::filesystem::path(text.toStdU16String());
    }
    name += suffix;
    return name;
}

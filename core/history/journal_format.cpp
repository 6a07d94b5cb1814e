#include "history/journal_format.h"

#include "base/checksums.h"
#include "history/journal_spans.h"

#include <array>
#include <cstring>
#include <type_traits>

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
    return crc32Of(BytesView(data, static_cast<std::size_t>(length)));
}

// Numbers are written least significant byte first, whatever the machine's order.
template <typename T> void put(Bytes& out, T value) {
    const auto bits = static_cast<std::make_unsigned_t<T>>(value);
    std::array<char, sizeof(T)> bytes{};
    for (std::size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<char>((bits >> (8 * i)) & 0xFF);
    out.append(bytes.data(), bytes.size());
}

template <typename T> T littleEndian(const char* at) {
    std::make_unsigned_t<T> bits = 0;
    for (std::size_t i = sizeof(T); i-- > 0;)
        bits = static_cast<std::make_unsigned_t<T>>(bits << 8) | static_cast<unsigned char>(at[i]);
    return static_cast<T>(bits);
}

template <typename T> T take(const char*& at) {
    const T value = littleEndian<T>(at);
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

Bytes headerBytes(BytesView romPath, std::uint64_t generation) {
    Bytes out(kMagic, kMagicLength);
    put<std::uint32_t>(out, kJournalVersion);
    put<std::uint64_t>(out, generation);
    put<std::uint32_t>(out, static_cast<std::uint32_t>(romPath.size()));
    out.append(romPath);
    put<std::uint32_t>(out, crc(out.data(), std::ssize(out)));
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
    if (littleEndian<std::uint32_t>(at + header.length - 4) != crc(at, header.length - 4))
        return HeaderRead::Damaged;
    header.path = Bytes(at + kJournalFixedHeader, pathLength);
    return HeaderRead::Whole;
}

std::uint64_t headerGeneration(const char* at) {
    return littleEndian<std::uint64_t>(at + kMagicLength + 4);
}

void appendEntry(Bytes& out, const JournalEntry& entry) {
    Bytes body;
    body.reserve(static_cast<std::size_t>(fixedBody(kJournalVersion)) + entry.change.before.size() +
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
    const std::size_t start = out.size();
    out.reserve(start + body.size() + static_cast<std::size_t>(kEntryFrame));
    put<std::uint32_t>(out, static_cast<std::uint32_t>(body.size()));
    out.append(body);
    put<std::uint32_t>(out, crc(out.data() + start, static_cast<std::int64_t>(out.size() - start)));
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
    if (littleEndian<std::uint32_t>(end) != crc(at, 4 + std::int64_t{bodyLength}))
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
    entry.change.before = Bytes(cursor, beforeLength);
    entry.change.after = Bytes(cursor + beforeLength, afterLength);
    length = kEntryFrame + bodyLength;
    if (spanless(entry.kind))
        return beforeLength == 0 && afterLength == 0 ? std::optional(entry) : std::nullopt;
    // A record covers one whole span, and only an Original has no after-bytes.
    const auto span = journalSpanAt(entry.change.first);
    if (!span || journalSpan(*span).bytes.first != entry.change.first ||
        journalSpan(*span).bytes.length() != std::int64_t{beforeLength} ||
        (entry.kind == EntryKind::Original ? afterLength != 0 : afterLength != beforeLength) ||
        (version > 1 && entry.kind != EntryKind::Original &&
         (entry.unitSpans < 1 || entry.unitSpans > kJournalSpans)))
        return std::nullopt;
    return entry;
}

bool unfinishedEntry(std::uint32_t version, const char* at, std::int64_t available) {
    if (available < 4)
        return true;
    const auto bodyLength = littleEndian<std::uint32_t>(at);
    return plausibleBodyLength(version, bodyLength) && available < kEntryFrame + bodyLength;
}

JournalStart journalStart(BytesView bytes, BytesView romPath, JournalHeader& header) {
    switch (readHeader(bytes.data(), std::ssize(bytes), header)) {
    case HeaderRead::Whole:
        if (header.path == romPath)
            return {JournalStart::Kind::Read, {}};
        break;
    case HeaderRead::NotAJournal:
    case HeaderRead::Damaged:
    case HeaderRead::Short:
        break;
    case HeaderRead::Newer:
        return {JournalStart::Kind::Newer,
                "was written by a newer QOB; QOB leaves it as it is and keeps this session's "
                "changes only while it runs"};
    }
    // A file cut off in its first write is empty: started anew without a word.
    return {JournalStart::Kind::StartAnew,
            bytes.empty() ? std::string() : std::string("is damaged; QOB starts it anew")};
}

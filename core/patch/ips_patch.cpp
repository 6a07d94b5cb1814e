#include "patch/ips_patch.h"

#include "base/rom_error.h"

#include <algorithm>
#include <deque>
#include <limits>
#include <vector>

namespace {

constexpr std::int64_t kRecordHeader = 5;      // 3-byte offset, 2-byte size
constexpr std::int64_t kRunRecord = 8;         // header with size 0, 2-byte count, the byte
constexpr std::int64_t kMaxRecord = 0xFFFF;    // the most bytes a size or count can give
constexpr std::int64_t kOffsetLimit = 1 << 24; // a record's offset has three bytes
// A record at this offset would read as the "EOF" marker, so none may start there.
constexpr std::int64_t kEofOffset = 0x454F46;
constexpr std::int64_t kUnreachable = std::numeric_limits<std::int64_t>::max() / 2;

bool canStartRecord(std::int64_t offset) {
    return offset < kOffsetLimit && offset != kEofOffset;
}

enum class Kind { Skip, Literal, Run };

// How the cheapest patch covers the bytes before some position: its last step and where that
// step began.
struct Step {
    std::int64_t cost = kUnreachable;
    Kind kind = Kind::Skip;
    std::int64_t from = 0;
};

void putBigEndian(Bytes& out, std::int64_t value, int bytes) {
    for (int shift = 8 * (bytes - 1); shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

} // namespace

Bytes makeIpsPatch(BytesView original, BytesView target) {
    if (std::ssize(target) < std::ssize(original))
        throw RomError(("An IPS patch cannot make a file shorter."));
    auto changed = [&](std::int64_t i) {
        return i >= std::ssize(original) || original[i] != target[i];
    };

    Bytes patch("PATCH");
    std::int64_t first = 0;
    while (first < std::ssize(target) && !changed(first))
        ++first;
    // No record may start at the first changed byte when it sits at the offset that reads as
    // "EOF": begin one byte earlier, so that a record can take in the unchanged byte before it.
    if (first == kEofOffset)
        --first;
    std::int64_t end = std::ssize(target);
    while (end > first && !changed(end - 1))
        --end;

    if (first < end) {
        // Cheapest cover of the changed span, position by position: step[j] is the cheapest
        // patch for the bytes first .. first + j - 1. A byte that is unchanged may be left out;
        // a literal record may take in unchanged bytes when that saves a record header.
        const std::int64_t length = end - first;
        std::vector<Step> step(static_cast<std::size_t>(length + 1));
        step[0].cost = 0;
        // Starts i of a possible literal record, with step[i].cost - i rising from front to
        // back, so that the front is the cheapest start within reach.
        std::deque<std::int64_t> starts;
        std::int64_t runStart = 0;
        for (std::int64_t j = 1; j <= length; ++j) {
            const std::int64_t at = first + j - 1;
            if (step[j - 1].cost < kUnreachable && canStartRecord(at)) {
                const std::int64_t key = step[j - 1].cost - (j - 1);
                while (!starts.empty() && step[starts.back()].cost - starts.back() >= key)
                    starts.pop_back();
                starts.push_back(j - 1);
            }
            while (!starts.empty() && starts.front() < j - kMaxRecord)
                starts.pop_front();
            if (j == 1 || target[at] != target[at - 1] || j - runStart > kMaxRecord)
                runStart = j - 1;

            Step& best = step[j];
            if (!changed(at))
                best = {step[j - 1].cost, Kind::Skip, j - 1};
            if (!starts.empty()) {
                const std::int64_t i = starts.front();
                const std::int64_t cost = step[i].cost + kRecordHeader + (j - i);
                if (cost < best.cost)
                    best = {cost, Kind::Literal, i};
            }
            // The cheapest patch never costs less for fewer bytes, so a run record is best
            // started as early in the run as a record may start.
            std::int64_t i = runStart;
            while (i < j && !canStartRecord(first + i))
                ++i;
            if (i < j && step[i].cost < kUnreachable) {
                const std::int64_t cost = step[i].cost + kRunRecord;
                if (cost < best.cost)
                    best = {cost, Kind::Run, i};
            }
        }
        if (step[length].cost >= kUnreachable)
            throw RomError(("An IPS patch cannot reach bytes beyond 16 MiB."));

        std::vector<std::size_t> path;
        for (std::int64_t j = length; j > 0; j = step[j].from)
            path.push_back(static_cast<std::size_t>(j));
        std::reverse(path.begin(), path.end());
        for (const std::size_t stop : path) {
            const Step& s = step[stop];
            const std::int64_t offset = first + s.from;
            const std::int64_t size = static_cast<std::int64_t>(stop) - s.from;
            if (s.kind == Kind::Skip)
                continue;
            putBigEndian(patch, offset, 3);
            if (s.kind == Kind::Literal) {
                putBigEndian(patch, size, 2);
                patch.append(target.data() + offset, size);
            } else {
                putBigEndian(patch, 0, 2);
                putBigEndian(patch, size, 2);
                patch.push_back(target[offset]);
            }
        }
    }
    patch.append("EOF");
    return patch;
}

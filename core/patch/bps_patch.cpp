#include "patch/bps_patch.h"

#include "base/checksums.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace {

enum Action : std::uint64_t { SourceRead = 0, TargetRead = 1, SourceCopy = 2, TargetCopy = 3 };

// The longest changed span that gets the full search: every edit QOB makes is a few hundred
// bytes long. Longer differences between arbitrary files are sent as SourceRead and TargetRead.
constexpr std::int64_t kSearchLimit = 4096;
// How far outside the changed span a copy may read.
constexpr std::int64_t kCopyReach = 64;

// beat's variable-length number: seven bits a byte, lowest first, the last byte marked by its
// top bit; each further byte counts from one more than the bytes before could say, so that
// every number has exactly one form.
void putNumber(Bytes& out, std::uint64_t value) {
    for (;;) {
        const auto low = static_cast<char>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.push_back(static_cast<char>(0x80 | low));
            return;
        }
        out.push_back(low);
        --value;
    }
}

std::int64_t numberLength(std::uint64_t value) {
    std::int64_t length = 1;
    while ((value >>= 7) != 0) {
        --value;
        ++length;
    }
    return length;
}

std::uint64_t actionNumber(Action action, std::int64_t length) {
    return (static_cast<std::uint64_t>(length - 1) << 2) | action;
}

// A copy's offset from its running pointer: the distance, doubled, with the sign in bit 0.
std::uint64_t offsetNumber(std::int64_t delta) {
    return delta < 0 ? (static_cast<std::uint64_t>(-delta) << 1) | 1
                     : static_cast<std::uint64_t>(delta) << 1;
}

void putAction(Bytes& out, Action action, std::int64_t length) {
    putNumber(out, actionNumber(action, length));
}

void putCrc(Bytes& out, BytesView bytes) {
    const std::uint32_t crc = crc32Of(bytes);
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((crc >> shift) & 0xFF));
}

// The lengths worth weighing for a copy that covers the span's last `left` bytes and may go on
// into the kept ones after it, up to `match` bytes of the `rest` to the end: going further
// shortens the closing SourceRead, whose number loses a byte only below each of these lengths.
std::vector<std::int64_t> tailLengths(std::int64_t match, std::int64_t left, std::int64_t rest) {
    std::vector<std::int64_t> lengths;
    if (match <= left)
        return lengths;
    lengths.push_back(match);
    for (std::int64_t most = 32; most < rest; most = most * 128 + 32) {
        const std::int64_t n = rest - most; // the closing SourceRead left with `most` bytes
        if (n > left && n < match)
            lengths.push_back(n);
    }
    return lengths;
}

// One action of the span's encoding, with what it needs to be written out.
struct Step {
    Action action = SourceRead;
    std::int64_t length = 0;
    std::int64_t from = 0; // where a copy reads, in the source or the target
};

// The shortest actions that write target[first, end), the bytes before first already written.
//
// A plan's cost depends on where it stands (how many bytes of the span are written) and on the
// two running pointers of SourceCopy and TargetCopy, which set what the next copy's offset
// costs. The search walks the positions in order and keeps, at each, every pair of pointers
// that some cheapest-so-far plan leaves, with the plan's cost. A pair is let go only when
// another pair at the same position is at least as cheap whatever comes next: a pointer can
// change the cost of the plan's remaining bytes only through the offset of the next copy of its
// kind (after that copy both pointers agree), so by at most the spread between the longest and
// the shortest offset. The result is the shortest of all action sequences for the span in
// which copies read within kCopyReach bytes of it.
std::vector<Step> shortestSteps(BytesView source, BytesView target, std::int64_t first,
                                std::int64_t end) {
    const std::int64_t length = end - first;
    const std::int64_t reachLow = std::max<std::int64_t>(0, first - kCopyReach);
    const std::int64_t sourceHigh = std::min<std::int64_t>(std::ssize(source), end + kCopyReach);
    const std::int64_t farthest = std::max(std::ssize(source), std::ssize(target));
    const std::int64_t spread =
        std::max<std::int64_t>(1, numberLength(offsetNumber(-farthest)) - 1);

    struct State {
        std::int64_t cost;
        std::int64_t sourcePointer;
        std::int64_t targetPointer;
        std::int64_t previousPosition; // -1 for the start
        std::size_t previousState;
        Step step;
        bool dropped = false;
    };
    std::vector<std::vector<State>> states(static_cast<std::size_t>(length + 1));
    std::vector<std::unordered_map<std::uint64_t, std::size_t>> index(states.size());
    auto key = [](std::int64_t s, std::int64_t t) {
        return (static_cast<std::uint64_t>(s) << 32) ^ static_cast<std::uint64_t>(t);
    };
    auto offer = [&](std::int64_t at, State state) {
        auto& here = states[static_cast<std::size_t>(at)];
        auto& where = index[static_cast<std::size_t>(at)];
        const auto [found, added] =
            where.try_emplace(key(state.sourcePointer, state.targetPointer), here.size());
        if (added)
            here.push_back(state);
        else if (state.cost < here[found->second].cost)
            here[found->second] = state;
    };
    offer(0, {0, 0, 0, -1, 0, {}});

    for (std::int64_t j = 0; j < length; ++j) {
        auto& here = states[static_cast<std::size_t>(j)];
        if (here.empty())
            continue;
        // Let go of the pairs that another pair here beats whatever follows.
        std::int64_t best = here.front().cost;
        std::unordered_map<std::int64_t, std::int64_t> bestBySource;
        std::unordered_map<std::int64_t, std::int64_t> bestByTarget;
        for (const State& state : here) {
            best = std::min(best, state.cost);
            auto [bySource, newSource] = bestBySource.try_emplace(state.sourcePointer, state.cost);
            if (!newSource)
                bySource->second = std::min(bySource->second, state.cost);
            auto [byTarget, newTarget] = bestByTarget.try_emplace(state.targetPointer, state.cost);
            if (!newTarget)
                byTarget->second = std::min(byTarget->second, state.cost);
        }
        for (State& state : here)
            state.dropped = state.cost >= best + 2 * spread ||
                            state.cost >= bestBySource[state.sourcePointer] + spread ||
                            state.cost >= bestByTarget[state.targetPointer] + spread;
        // The cheapest state is never dropped: it beats or equals every other.
        for (State& state : here)
            if (state.cost == best) {
                state.dropped = false;
                break;
            }

        const std::int64_t at = first + j;
        const std::int64_t left = length - j;
        std::int64_t keep = 0; // bytes from here on that SourceRead can take
        while (keep < left && at + keep < std::ssize(source) &&
               source[at + keep] == target[at + keep])
            ++keep;
        struct Copy {
            Action action;
            std::int64_t from;
            std::int64_t match;
        };
        // A copy may run on past the span into the kept bytes after it, when that spares the
        // closing SourceRead or part of it.
        const std::int64_t rest = std::ssize(target) - at;
        auto matchLength = [&](BytesView from, std::int64_t start) {
            const std::int64_t most = std::min(rest, std::ssize(from) - start);
            const char* begin = target.data() + at;
            return std::mismatch(begin, begin + most, from.data() + start).first - begin;
        };
        std::vector<Copy> copies;
        for (std::int64_t a = reachLow; a < sourceHigh; ++a)
            if (const std::int64_t match = matchLength(source, a); match > 0)
                copies.push_back({SourceCopy, a, match});
        for (std::int64_t b = reachLow; b < at; ++b)
            if (const std::int64_t match = matchLength(target, b); match > 0)
                copies.push_back({TargetCopy, b, match});

        for (std::size_t k = 0; k < here.size(); ++k) {
            const State state = here[k];
            if (state.dropped)
                continue;
            auto next = [&](Action action, std::int64_t n, std::int64_t from, std::int64_t extra,
                            std::int64_t s, std::int64_t t) {
                std::int64_t cost = state.cost + numberLength(actionNumber(action, n)) + extra;
                if (n >= left && n < rest)
                    cost += numberLength(actionNumber(SourceRead, rest - n));
                offer(std::min(j + n, length), {cost, s, t, j, k, Step{action, n, from}});
            };
            for (std::int64_t n = 1; n <= keep; ++n)
                next(SourceRead, n, 0, 0, state.sourcePointer, state.targetPointer);
            for (std::int64_t n = 1; n <= left; ++n)
                next(TargetRead, n, 0, n, state.sourcePointer, state.targetPointer);
            for (const Copy& copy : copies) {
                const bool fromSource = copy.action == SourceCopy;
                const std::int64_t offset = numberLength(offsetNumber(
                    copy.from - (fromSource ? state.sourcePointer : state.targetPointer)));
                auto take = [&](std::int64_t n) {
                    next(copy.action, n, copy.from, offset,
                         fromSource ? copy.from + n : state.sourcePointer,
                         fromSource ? state.targetPointer : copy.from + n);
                };
                for (std::int64_t n = 1; n <= std::min(copy.match, left); ++n)
                    take(n);
                // Past the span the copy's own number grows with its length while the closing
                // SourceRead's shrinks: only where one of them changes length can be best.
                for (const std::int64_t n : tailLengths(copy.match, left, rest))
                    take(n);
            }
        }
        // The states here are no longer needed but for the way back.
        index[static_cast<std::size_t>(j)].clear();
    }

    const auto& last = states[static_cast<std::size_t>(length)];
    std::size_t chosen = 0;
    for (std::size_t k = 1; k < last.size(); ++k)
        if (last[k].cost < last[chosen].cost)
            chosen = k;
    std::vector<Step> steps;
    for (std::int64_t j = length; j > 0;) {
        const State& state = states[static_cast<std::size_t>(j)][chosen];
        steps.push_back(state.step);
        chosen = state.previousState;
        j = state.previousPosition;
    }
    std::reverse(steps.begin(), steps.end());
    return steps;
}

// Long spans: each stretch of kept bytes a SourceRead, each stretch of changed ones a
// TargetRead.
std::vector<Step> readSteps(BytesView source, BytesView target, std::int64_t first,
                            std::int64_t end) {
    auto same = [&](std::int64_t i) { return i < std::ssize(source) && source[i] == target[i]; };
    std::vector<Step> steps;
    for (std::int64_t i = first; i < end;) {
        const bool keep = same(i);
        std::int64_t j = i + 1;
        while (j < end && same(j) == keep)
            ++j;
        steps.push_back({keep ? SourceRead : TargetRead, j - i, 0});
        i = j;
    }
    return steps;
}

} // namespace

Bytes makeBpsPatch(BytesView source, BytesView target, BytesView metadata) {
    Bytes patch("BPS1");
    putNumber(patch, std::ssize(source));
    putNumber(patch, std::ssize(target));
    putNumber(patch, std::ssize(metadata));
    patch.append(metadata);

    // The bytes before the first change and after the last one are one SourceRead each; the
    // span between them gets the shortest encoding found for it.
    auto same = [&](std::int64_t i) { return i < std::ssize(source) && source[i] == target[i]; };
    std::int64_t first = 0;
    while (first < std::ssize(target) && same(first))
        ++first;
    std::int64_t end = std::ssize(target);
    while (end > first && same(end - 1))
        --end;

    if (first > 0)
        putAction(patch, SourceRead, first);
    const std::vector<Step> steps = end - first <= kSearchLimit
                                        ? shortestSteps(source, target, first, end)
                                        : readSteps(source, target, first, end);
    std::int64_t at = first;
    std::int64_t sourcePointer = 0;
    std::int64_t targetPointer = 0;
    for (const Step& step : steps) {
        putAction(patch, step.action, step.length);
        switch (step.action) {
        case SourceRead:
            break;
        case TargetRead:
            patch.append(target.data() + at, step.length);
            break;
        case SourceCopy:
            putNumber(patch, offsetNumber(step.from - sourcePointer));
            sourcePointer = step.from + step.length;
            break;
        case TargetCopy:
            putNumber(patch, offsetNumber(step.from - targetPointer));
            targetPointer = step.from + step.length;
            break;
        }
        at += step.length;
    }
    if (at < std::ssize(target))
        putAction(patch, SourceRead, std::ssize(target) - at);

    putCrc(patch, source);
    putCrc(patch, target);
    putCrc(patch, patch);
    return patch;
}

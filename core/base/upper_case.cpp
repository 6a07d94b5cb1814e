#include "base/upper_case.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace {

// Code points first to last, every step-th of them from first, whose upper case is the code
// point plus delta.
struct UpperCaseRun {
    char32_t first;
    char32_t last;
    std::int32_t delta;
    std::uint32_t step;
};

// Written by tools/generate-upper-case from the Unicode Character Database.
constexpr UpperCaseRun kRuns[] = {
#include "upper_case_table.inc"
};

// The binary search needs the runs in order, each apart from the next.
constexpr bool runsInOrder() {
    for (std::size_t k = 0; k < std::size(kRuns); ++k) {
        const UpperCaseRun& run = kRuns[k];
        if (run.first > run.last || (run.step != 1 && run.step != 2) ||
            (run.last - run.first) % run.step != 0)
            return false;
        if (k > 0 && kRuns[k - 1].last >= run.first)
            return false;
    }
    return true;
}
static_assert(runsInOrder(), "upper_case_table.inc: runs out of order or overlapping");

} // namespace

char32_t upperCase(char32_t ch) {
    // The last run that starts at or before ch.
    const UpperCaseRun* const after =
        std::upper_bound(std::begin(kRuns), std::end(kRuns), ch,
                         [](char32_t c, const UpperCaseRun& run) { return c < run.first; });
    if (after == std::begin(kRuns))
        return ch;
    const UpperCaseRun& run = *(after - 1);
    if (ch > run.last || (ch - run.first) % run.step != 0)
        return ch;
    return static_cast<char32_t>(static_cast<std::int32_t>(ch) + run.delta);
}

/*
 * Times operations in pairs and prints one table row per figure. interleave runs a subject and its
 * reference back to back, alternating which goes first; interleaveBatches turns batch totals into
 * per-call times. Pairs yields per-pair ratios or differences, and printFigure reports their
 * quantiles, an interval for the median, and a mark against the goal.
 */
#include "pairs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <thread>

namespace {

// The steady clock never jumps with wall-clock changes, so a duration cannot come out negative or
// stretched.
std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Interpolates linearly between sorted neighbours: with 5 values and q 0.9, at is 3.6, giving
// values[3] plus 0.6 of the gap to values[4]; q 0 gives the minimum, q 1 the maximum. The copy is
// sorted, not the caller's vector.
double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// The order statistics that bound the median with 95% confidence, whatever the distribution.
std::pair<double, double> medianBounds(std::vector<double> values) {
    if (values.empty())
        return {0, 0};
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    // For 100 values half is 9.8, so the ranks are floor(40.2) = 40 and ceil(59.8) = 60; rounding
    // outward only widens the interval, and the clamps keep small counts in range (one value gives
    // index 0 for both).
    const double half = 0.98 * std::sqrt(n);
    const auto low = static_cast<std::size_t>(std::max(0.0, std::floor(n / 2 - half)));
    const auto high = static_cast<std::size_t>(std::min(n - 1, std::ceil(n / 2 + half)));
    return {values[low], values[high]};
}

// One row of the table: the figure's spread (its values divided by figureScale, in
// figureUnit), the median times of both (divided by scale, in unit) and the goal, marked "over"
// when the median's whole interval lies above it, "over?" when only the median does.
void printFigure(const QString& what, std::vector<double> figure, const char* figureUnit,
                 double figureScale, const Pairs& pairs, const char* unit, double scale,
                 double goal) {
    for (double& value : figure)
        value /= figureScale;
    // The median and interval are of the per-pair figure; the subject and reference columns are
    // each operation's own median time.
    const double median = quantile(figure, 0.5);
    const auto [low, high] = medianBounds(figure);
    std::printf("%-44s %5zu %6.3f%s %6.3f%s %6.3f%s  %6.3f-%6.3f%s %6.3f%s %8.1f %-2s %8.1f %-2s "
                "%5.2f%s%s\n",
                qPrintable(what), figure.size(), quantile(figure, 0), figureUnit,
                quantile(figure, 0.1), figureUnit, median, figureUnit, low, high, figureUnit,
                quantile(figure, 0.9), figureUnit, quantile(pairs.subject, 0.5) / scale, unit,
                quantile(pairs.reference, 0.5) / scale, unit, goal, figureUnit,
                low > goal      ? "  over"
                : median > goal ? "  over?"
                                : "");
    // Flushing makes each row appear as soon as it is measured, even when stdout is a fully
    // buffered pipe.
    std::fflush(stdout);
}

} // namespace

std::vector<double> Pairs::ratios() const {
    std::vector<double> result;
    // add grows both vectors together, so index i always pairs a subject with the reference timed
    // beside it.
    for (std::size_t i = 0; i < subject.size(); ++i)
        result.push_back(subject[i] / reference[i]);
    return result;
}

std::vector<double> Pairs::differences() const {
    std::vector<double> result;
    for (std::size_t i = 0; i < subject.size(); ++i)
        result.push_back(subject[i] - reference[i]);
    return result;
}

Pairs interleave(int count, const std::function<void(int)>& subject,
                 const std::function<void(int)>& reference, std::chrono::microseconds pause) {
    const auto timed = [&](const std::function<void(int)>& operation, int i) {
        // The pause is slept before the clock starts, so only the operation itself is timed.
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        const auto start = nowNs();
        operation(i);
        return static_cast<double>(nowNs() - start);
    };
    // The warm-up uses indices 0 to 2, the same ones the first timed pairs use, so those pairs
    // start from warmed data.
    for (int i = 0; i < 3; ++i) { // warm the caches, untimed
        subject(i);
        reference(i);
    }
    Pairs pairs;
    // Even pairs run the subject first, odd ones the reference first: with count 4 the orders are
    // SR, RS, SR, RS, so any cost of going first falls equally on both.
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            const double s = timed(subject, i);
            pairs.add(s, timed(reference, i));
        } else {
            const double r = timed(reference, i);
            // Whatever the run order, the pair is stored as subject then reference.
            pairs.add(timed(subject, i), r);
        }
    }
    return pairs;
}

Pairs interleaveBatches(int count, int batch, const std::function<void()>& subject,
                        const std::function<void()>& reference) {
    Pairs pairs = interleave(
        count,
        [&](int) {
            for (int k = 0; k < batch; ++k)
                subject();
        },
        [&](int) {
            for (int k = 0; k < batch; ++k)
                reference();
        });
    // Dividing by batch gives per-call times: a 16-call batch taking 48,000 ns records 3,000 ns;
    // ratios are unchanged, medians come out per call.
    for (double& t : pairs.subject)
        t /= batch;
    for (double& t : pairs.reference)
        t /= batch;
    return pairs;
}

void printHeader() {
    std::printf("%-44s %5s %7s %7s %7s %15s %7s %11s %11s %6s\n", "figure (subject / reference)",
                "pairs", "min", "p10", "median", "median 95% CI", "p90", "subject", "reference",
                "goal");
}

void printRow(const QString& what, const Pairs& pairs, const char* unit, double scale,
              double goal) {
    // A ratio has no unit, so it is shown as "x" with scale 1 and compared with a goal such as
    // 1.2.
    printFigure(what, pairs.ratios(), "x", 1, pairs, unit, scale, goal);
}

void printAdded(const QString& what, const Pairs& pairs, const char* unit, double scale,
                double goal) {
    // Differences share the times' unit and scale, so a goal of 2000 with scale 1e3 means at most
    // 2000 us added.
    printFigure(what, pairs.differences(), unit, scale, pairs, unit, scale, goal);
}

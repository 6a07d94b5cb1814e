#pragma once
// The statistics and the pairing: each measured operation runs beside its reference, one right
// after the other, in swapped order every other pair, and the figures are the median and spread
// of the per-pair ratio.
#include <QString>

#include <chrono>
#include <functional>
#include <vector>

// The times of one measured operation and its reference, pair by pair.
struct Pairs {
    std::vector<double> subject;   // ns
    std::vector<double> reference; // ns

    void add(double s, double r) {
        subject.push_back(s);
        reference.push_back(r);
    }
    std::vector<double> ratios() const;
    std::vector<double> differences() const; // subject less reference
};

// Runs subject and reference count times as pairs, the reference first in every other pair.
// Before each run, pause (if any) is slept, untimed.
Pairs interleave(int count, const std::function<void(int)>& subject,
                 const std::function<void(int)>& reference, std::chrono::microseconds pause = {});

// The same for calls too short to time one by one: batch calls a turn, as per-call times, so
// that the clock's own cost does not count.
Pairs interleaveBatches(int count, int batch, const std::function<void()>& subject,
                        const std::function<void()>& reference);

// The heading of the table that printRow fills.
void printHeader();

// One figure as the time the subject adds to the reference, pair by pair, in unit (the times
// divided by scale), in the columns of printRow; the goal is the most it may add.
void printAdded(const QString& what, const Pairs& pairs, const char* unit, double scale,
                double goal);

// One figure: the per-pair ratio's spread, the median times of both (divided by scale, in unit)
// and the goal, marked "over" when the median's whole interval lies above it, "over?" when only
// the median does.
void printRow(const QString& what, const Pairs& pairs, const char* unit, double scale, double goal);

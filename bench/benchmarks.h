#pragma once
// The benchmarks, each printing its rows of figures, and the options they share.
#include <QString>

struct Options {
    bool brief = false;
    int pairs = 0; // 0: the default of each benchmark
    QString disk;
    QString tmpfs = QStringLiteral("/dev/shm");
    QString only;

    // How many pairs a benchmark times: --pairs when given, else its own default.
    int pairsOr(int briefDefault, int fullDefault) const {
        return pairs ? pairs : brief ? briefDefault : fullDefault;
    }
};

// A check or a readout lasts a few microseconds: both are timed in batches of this many calls.
inline constexpr int kFileCallBatch = 16;

// Colour and name edits against the plain floor of an edit, on the file system of where.
void benchEdits(const Options& options, const QString& where, double goal);
// The signature check and the end zone readout against open, one read and close.
void benchCheck(const Options& options, const QString& where);
// Opening a ROM whose journal holds 1,000 changes against opening it without one.
void benchOpen(const Options& options, const QString& where);
// QOB's start-up to its first paint against a bare window of the same widgets.
void benchStartup(const Options& options, const QString& where);

// --repeat KIND N FILE: N of one operation and nothing else, for the counting scripts.
int repeat(int argc, char** argv);

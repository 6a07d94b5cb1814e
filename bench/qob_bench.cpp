// Measures QOB's costs as ratios against what the system itself needs for the same work, both
// timed in the same run: each pair runs the two one after the other, in swapped order every
// other pair, and the figures are the median and spread of the per-pair ratio.
//   qob_bench [--brief] [--pairs N] [--disk DIR] [--tmpfs DIR] [--only edits|check|open|startup]
//   qob_bench --repeat KIND N FILE      (for bench/count_syscalls.sh, count_instructions.sh)
// --brief runs a few pairs of everything, so that CI can run it and the program cannot rot.
#include "bench_rom.h"
#include "benchmarks.h"
#include "data_folder.h"
#include "fail.h"
#include "pairs.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>
#include <unistd.h>

namespace {

Options parse(int argc, char** argv) {
    Options options;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        const bool hasValue = i + 1 < argc;
        if (arg == "--brief")
            options.brief = true;
        else if (arg == "--pairs" && hasValue)
            options.pairs = std::max(1, std::atoi(argv[++i]));
        else if (arg == "--disk" && hasValue)
            options.disk = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--tmpfs" && hasValue)
            options.tmpfs = QString::fromLocal8Bit(argv[++i]);
        else if (arg == "--only" && hasValue)
            options.only = QString::fromLocal8Bit(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: %s [--brief] [--pairs N] [--disk DIR] [--tmpfs DIR] "
                         "[--only edits|check|open|startup]\n",
                         argv[0]);
            std::exit(2);
        }
    }
    if (options.disk.isEmpty()) {
        // Next to this program: the build folder, on the work disk.
        char self[4096] = {};
        const ssize_t n = ::readlink("/proc/self/exe", self, sizeof self - 1);
        options.disk =
            n > 0 ? QFileInfo(QString::fromLocal8Bit(self, n)).absolutePath() : QDir::currentPath();
    }
    return options;
}

int run(int argc, char** argv) {
    // Whatever the benchmark opens or edits keeps its journal here, not in the user's data
    // folder; the edit benchmarks choose a folder beside their ROM.
    const QTemporaryDir data;
    if (!data.isValid())
        die("cannot make a temporary data folder");
    const DataFolder dataFolder(data.path());
    if (argc > 1 && std::strcmp(argv[1], "--repeat") == 0)
        return repeat(argc, argv);
    const Options options = parse(argc, argv);
    const bool all = options.only.isEmpty();
    std::printf("disk: %s (%s)   tmpfs: %s (%s)\n", qPrintable(options.disk),
                qPrintable(fileSystem(options.disk)), qPrintable(options.tmpfs),
                qPrintable(QDir(options.tmpfs).exists() ? fileSystem(options.tmpfs)
                                                        : QStringLiteral("missing")));
    std::printf("ratio = subject time / reference time of one pair; subject and reference are "
                "medians%s\n\n",
                options.brief ? "; BRIEF run: too few pairs to trust" : "");
    printHeader();
    if (all || options.only == QLatin1String("edits")) {
        benchEdits(options, options.disk, 1.05);
        benchEdits(options, options.tmpfs, 1.2);
    }
    if (all || options.only == QLatin1String("check")) {
        benchCheck(options, options.disk);
        benchCheck(options, options.tmpfs);
    }
    if (all || options.only == QLatin1String("open")) {
        benchOpen(options, options.disk);
        benchOpen(options, options.tmpfs);
    }
    if (all || options.only == QLatin1String("startup"))
        benchStartup(options, options.disk);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    // A path the system cannot name, or no memory: say so rather than end in a crash.
    try {
        return run(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "qob_bench: %s\n", error.what());
        return 1;
    }
}

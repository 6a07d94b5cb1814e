// QOB's start-up to the first painted frame of its main window against a bare window of the
// same widgets, shown alone and after a title window as QOB shows it, each program spawned
// offscreen and timed from just before the spawn to its own clock stamp at its first paint; and
// the peak memory of each.
#include "bench_rom.h"
#include "benchmarks.h"
#include "fail.h"
#include "pairs.h"

#include <QFile>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

struct Started {
    double ns = 0;      // from just before the spawn to the first paint
    double peakKiB = 0; // the child's peak resident memory
};

// Starts a program offscreen, waits for the line with the time of its first paint and for its
// end, and returns the time from just before the spawn to that paint and the peak memory.
Started startOnce(const std::vector<std::string>& argv, const std::string& log) {
    int out[2];
    if (::pipe2(out, O_CLOEXEC) != 0)
        die("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    // Qt's warnings of the offscreen platform would bury the figures: keep them for a failure.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> args;
    args.reserve(argv.size() + 1);
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    pid_t child = 0;
    if (posix_spawn(&child, args[0], &actions, nullptr, args.data(), environ) != 0)
        die(argv[0].c_str());
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char buffer[64];
    for (ssize_t n; (n = ::read(out[0], buffer, sizeof buffer)) > 0;)
        line.append(buffer, n);
    ::close(out[0]);
    int status = 0;
    rusage usage{};
    if (::wait4(child, &status, 0, &usage) != child)
        die("wait4");
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line.empty()) {
        std::fprintf(stderr, "qob_bench: %s did not report its first paint; it said:\n",
                     argv[0].c_str());
        QFile said(QString::fromStdString(log));
        if (said.open(QIODevice::ReadOnly))
            std::fprintf(stderr, "%s\n", said.readAll().constData());
        std::exit(1);
    }
    const long long painted = std::atoll(line.c_str());
    const long long began = static_cast<long long>(start.tv_sec) * 1000000000LL + start.tv_nsec;
    return {static_cast<double>(painted - began), static_cast<double>(usage.ru_maxrss)};
}

} // namespace

void benchStartup(const Options& options, const QString& where) {
    const auto rom = romIn(where);
    if (!rom)
        die("no folder for the start-up ROM");
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string romArg = QFile::encodeName(rom->path).toStdString();
    const std::vector<std::string> qob{QOB_BENCH_STARTUP_QOB, romArg};
    const std::vector<std::string> mainOnly{QOB_BENCH_STARTUP_QOB, romArg, "--main-only"};
    const std::vector<std::string> bare{QOB_BENCH_STARTUP_BARE};
    const std::vector<std::string> twoWindows{QOB_BENCH_STARTUP_BARE, "--title"};
    const int count = options.pairsOr(3, 40);
    const std::string log =
        QFile::encodeName(rom->folder.filePath(QStringLiteral("child.log"))).toStdString();

    // Four programs per round, in turn from a different one each round, forwards and backwards
    // every other round: each runs in every place equally often.
    const std::vector<std::string>* programs[] = {&qob, &mainOnly, &bare, &twoWindows};
    constexpr int kPrograms = 4;
    for (int i = 0; i < 2; ++i) // warm the page cache, untimed
        for (const auto* program : programs)
            startOnce(*program, log);
    Pairs time, timeTwo, memory, timeMain, memoryMain;
    for (int i = 0; i < count; ++i) {
        Started got[kPrograms];
        for (int k = 0; k < kPrograms; ++k) {
            const int step = (i / 2) % kPrograms;
            const int which = i % 2 ? (step + kPrograms - k) % kPrograms : (step + k) % kPrograms;
            got[which] = startOnce(*programs[which], log);
        }
        time.add(got[0].ns, got[2].ns);
        timeTwo.add(got[0].ns, got[3].ns);
        memory.add(got[0].peakKiB, got[2].peakKiB);
        timeMain.add(got[1].ns, got[2].ns);
        memoryMain.add(got[1].peakKiB, got[2].peakKiB);
    }
    printRow(QStringLiteral("start-up to first paint / bare window"), time, "ms", 1e6, 1.1);
    printRow(QStringLiteral("start-up to first paint / two-window floor"), timeTwo, "ms", 1e6,
             1.05);
    printRow(QStringLiteral("peak RSS / bare window"), memory, "Mi", 1024, 1.1);
    printRow(QStringLiteral("  main window alone / bare window"), timeMain, "ms", 1e6, 1.1);
    printRow(QStringLiteral("  main window alone, peak RSS / bare"), memoryMain, "Mi", 1024, 1.1);
}

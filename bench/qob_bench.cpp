// Measures QOB's costs as ratios against what the system itself needs for the same work, both
// timed in the same run: each pair runs the two one after the other, in swapped order every
// other pair, and the figures are the median and spread of the per-pair ratio.
//   qob_bench [--brief] [--pairs N] [--disk DIR] [--tmpfs DIR] [--only edits|check|startup]
//   qob_bench --repeat KIND N FILE      (for bench/count_syscalls.sh, count_instructions.sh)
// --brief runs a few pairs of everything, so that CI can run it and the program cannot rot.
#include "endzone_reader.h"
#include "rom_editor.h"
#include "rom_file.h"
#include "rom_layout.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch())
        .count();
}

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "qob_bench: %s: %s\n", what, std::strerror(errno));
    std::exit(1);
}

struct Options {
    bool brief = false;
    int pairs = 0; // 0: the default of each section
    QString disk;
    QString tmpfs = QStringLiteral("/dev/shm");
    QString only;
};

// The name of the file system that holds path, from its statfs magic number.
QString fileSystem(const QString& path) {
    struct statfs fs {};
    if (::statfs(QFile::encodeName(path).constData(), &fs) != 0)
        return QStringLiteral("unknown");
    switch (static_cast<unsigned long>(fs.f_type)) {
    case 0xEF53:
        return QStringLiteral("ext4");
    case 0x01021994:
        return QStringLiteral("tmpfs");
    case 0x858458F6:
        return QStringLiteral("ramfs");
    case 0x794C7630:
        return QStringLiteral("overlay");
    case 0x9123683E:
        return QStringLiteral("btrfs");
    case 0x58465342:
        return QStringLiteral("xfs");
    case 0xF2F52010:
        return QStringLiteral("f2fs");
    case 0x2FC12FC1:
        return QStringLiteral("zfs");
    case 0x6969:
        return QStringLiteral("nfs");
    case 0x65735546:
        return QStringLiteral("fuse");
    case 0x01021997:
        return QStringLiteral("9p");
    default:
        return QStringLiteral("0x%1").arg(static_cast<unsigned long>(fs.f_type), 0, 16);
    }
}

double quantile(std::vector<double> values, double q) {
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

// The times of one measured operation and its reference, pair by pair.
struct Pairs {
    std::vector<double> subject;   // ns
    std::vector<double> reference; // ns

    void add(double s, double r) {
        subject.push_back(s);
        reference.push_back(r);
    }
    std::vector<double> ratios() const {
        std::vector<double> result;
        for (std::size_t i = 0; i < subject.size(); ++i)
            result.push_back(subject[i] / reference[i]);
        return result;
    }
};

// The order statistics that bound the median with 95% confidence, whatever the distribution.
std::pair<double, double> medianBounds(std::vector<double> values) {
    if (values.empty())
        return {0, 0};
    std::sort(values.begin(), values.end());
    const auto n = static_cast<double>(values.size());
    const double half = 0.98 * std::sqrt(n);
    const auto low = static_cast<std::size_t>(std::max(0.0, std::floor(n / 2 - half)));
    const auto high = static_cast<std::size_t>(std::min(n - 1, std::ceil(n / 2 + half)));
    return {values[low], values[high]};
}

void printHeader() {
    std::printf("%-44s %5s %7s %7s %7s %15s %7s %11s %11s %6s\n", "figure (subject / reference)",
                "pairs", "min", "p10", "median", "median 95% CI", "p90", "subject", "reference",
                "goal");
}

void printRow(const QString& what, const Pairs& pairs, const char* unit, double scale,
              double goal) {
    const auto r = pairs.ratios();
    const double median = quantile(r, 0.5);
    const auto [low, high] = medianBounds(r);
    std::printf("%-44s %5zu %6.3fx %6.3fx %6.3fx  %6.3f-%6.3fx %6.3fx %8.1f %-2s %8.1f %-2s "
                "%5.2fx%s\n",
                qPrintable(what), r.size(), quantile(r, 0), quantile(r, 0.1), median, low, high,
                quantile(r, 0.9), quantile(pairs.subject, 0.5) / scale, unit,
                quantile(pairs.reference, 0.5) / scale, unit, goal,
                low > goal      ? "  over"
                : median > goal ? "  over?"
                                : "");
    std::fflush(stdout);
}

// Runs subject and reference count times as pairs, the reference first in every other pair.
// Before each run, pause (if any) is slept, untimed.
Pairs interleave(int count, const std::function<void(int)>& subject,
                 const std::function<void(int)>& reference, std::chrono::microseconds pause = {}) {
    const auto timed = [&](const std::function<void(int)>& operation, int i) {
        if (pause.count() > 0)
            std::this_thread::sleep_for(pause);
        const auto start = nowNs();
        operation(i);
        return static_cast<double>(nowNs() - start);
    };
    for (int i = 0; i < 3; ++i) { // warm the caches, untimed
        subject(i);
        reference(i);
    }
    Pairs pairs;
    for (int i = 0; i < count; ++i) {
        if (i % 2 == 0) {
            const double s = timed(subject, i);
            pairs.add(s, timed(reference, i));
        } else {
            const double r = timed(reference, i);
            pairs.add(timed(subject, i), r);
        }
    }
    return pairs;
}

// A synthetic ROM image of a full cartridge's size with the signature byte in place.
void writeRom(const QString& path) {
    QByteArray image(16 + 384 * 1024, '\0');
    std::uint32_t state = 12345;
    for (char& byte : image) {
        state = state * 1664525u + 1013904223u;
        byte = static_cast<char>(0x10 + (state >> 24) % 0xE0);
    }
    image[SignatureOffset] = static_cast<char>(SignatureByte);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size() || !file.flush())
        die("cannot write the ROM");
    ::fsync(file.handle());
}

// The plain system calls of an edit of the span [offset, offset + length): the floor of what
// any writer that waits for the disk must do.
struct PlainFile {
    QByteArray path;
    std::vector<char> buffer = std::vector<char>(4096);

    void edit(RomOffset offset, std::int64_t length) {
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            die("open");
        if (::pread(fd, buffer.data(), length, offset) != length)
            die("pread");
        buffer[0] ^= 1; // a changed byte, as an edit writes
        if (::pwrite(fd, buffer.data(), length, offset) != length)
            die("pwrite");
        if (::fsync(fd) != 0)
            die("fsync");
        ::close(fd);
    }
    // The floor plus the two calls the editor makes for safety and the floor leaves out: the
    // file's type and size (statx, to keep edits out of devices and short files) and the lock
    // against another copy of the program. Against this the editor's own work shows alone.
    // With withStatx or withLock false, only the other one is added: each call's own cost.
    void lockedEdit(RomOffset offset, std::int64_t length, bool withStatx = true,
                    bool withLock = true) {
        const int fd = ::open(path.constData(), O_RDWR | O_CLOEXEC);
        if (fd < 0)
            die("open");
        checkAndLock(fd, withStatx, withLock ? F_WRLCK : -1);
        if (::pread(fd, buffer.data(), length, offset) != length)
            die("pread");
        buffer[0] ^= 1;
        if (::pwrite(fd, buffer.data(), length, offset) != length)
            die("pwrite");
        if (::fsync(fd) != 0)
            die("fsync");
        ::close(fd);
    }
    static void checkAndLock(int fd, bool withStatx, int lockType) {
        struct statx st {};
        if (withStatx && (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_SIZE, &st) != 0 ||
                          !S_ISREG(st.stx_mode)))
            die("statx");
        struct flock range {};
        range.l_type = static_cast<short>(lockType);
        range.l_whence = SEEK_SET;
        if (lockType >= 0 && ::fcntl(fd, F_OFD_SETLK, &range) != 0)
            die("lock");
    }
    // The readout's floor with its two extra calls: statx and a shared lock.
    void lockedRead(RomOffset offset, std::int64_t length) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            die("open");
        checkAndLock(fd, true, F_RDLCK);
        if (::pread(fd, buffer.data(), length, offset) != length)
            die("pread");
        ::close(fd);
    }
    void read(RomOffset offset, std::int64_t length) {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            die("open");
        if (::pread(fd, buffer.data(), length, offset) != length)
            die("pread");
        ::close(fd);
    }
};

struct Span {
    RomOffset offset;
    std::int64_t length;
};

Span spanOf(const RomEdit& edit) {
    const auto [low, high] = std::minmax_element(
        edit.patch.begin(), edit.patch.end(),
        [](const BytePatch& a, const BytePatch& b) { return a.offset < b.offset; });
    return {low->offset, high->offset - low->offset + 1};
}

// A folder on the given file system, or nothing when it cannot be used.
std::optional<QTemporaryDir> folderIn(const QString& parent) {
    if (parent.isEmpty() || !QDir(parent).exists())
        return std::nullopt;
    std::optional<QTemporaryDir> dir(std::in_place, parent + QStringLiteral("/qob-bench-XXXXXX"));
    if (!dir->isValid())
        return std::nullopt;
    return dir;
}

void benchEdits(const Options& options, const QString& where, double goal) {
    auto dir = folderIn(where);
    if (!dir) {
        std::printf("edits on %s: cannot make a folder there, skipped\n", qPrintable(where));
        return;
    }
    const QString path = dir->filePath(QStringLiteral("bench.nes"));
    writeRom(path);
    const QString fs = fileSystem(dir->path());
    const std::filesystem::path romFile = QFileInfo(path).filesystemFilePath();
    RomEditor editor;
    editor.acceptRom(romFile);
    PlainFile plain{QFile::encodeName(path)};

    const EndzoneSide sides[] = {EndzoneSide::Left, EndzoneSide::Right};
    const QString names[] = {QStringLiteral("cardinals"), QStringLiteral("buccaneer")};
    // The spans are worked out before timing: the floor knows where to write for free.
    std::vector<Span> colourSpans, nameSpans;
    for (int i = 0; i < 24; ++i)
        colourSpans.push_back(spanOf(RomEditor::colourEdit(sides[i % 2], kEndzoneColours[i % 12])));
    for (int i = 0; i < 4; ++i)
        nameSpans.push_back(spanOf(RomEditor::nameEdit(sides[i % 2], names[i / 2])));

    const int count = options.pairs ? options.pairs : options.brief ? 12 : 500;
    for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(5000)}) {
        const QString pacing =
            pause.count() ? QStringLiteral("5 ms apart") : QStringLiteral("back to back");
        const Pairs colour = interleave(
            count,
            [&](int i) {
                editor.writeEdit(RomEditor::colourEdit(sides[i % 2], kEndzoneColours[i % 12]));
            },
            [&](int i) {
                const Span s = colourSpans[i % 24];
                plain.edit(s.offset, s.length);
            },
            pause);
        printRow(QStringLiteral("colour edit / floor, %1, %2").arg(fs, pacing), colour, "us", 1e3,
                 goal);
        const Pairs name = interleave(
            count,
            [&](int i) { editor.writeEdit(RomEditor::nameEdit(sides[i % 2], names[(i / 2) % 2])); },
            [&](int i) {
                const Span s = nameSpans[i % 4];
                plain.edit(s.offset, s.length);
            },
            pause);
        printRow(QStringLiteral("name edit / floor, %1, %2").arg(fs, pacing), name, "us", 1e3,
                 goal);
        // The same edits against the floor with the editor's two extra calls: the core's own
        // share of the ratio above. For reference; the goal is against the plain floor.
        const Pairs colourLocked = interleave(
            count,
            [&](int i) {
                editor.writeEdit(RomEditor::colourEdit(sides[i % 2], kEndzoneColours[i % 12]));
            },
            [&](int i) {
                const Span s = colourSpans[i % 24];
                plain.lockedEdit(s.offset, s.length);
            },
            pause);
        printRow(QStringLiteral("  colour edit / floor+statx+lock, %1, %2").arg(fs, pacing),
                 colourLocked, "us", 1e3, goal);
        const Pairs nameLocked = interleave(
            count,
            [&](int i) { editor.writeEdit(RomEditor::nameEdit(sides[i % 2], names[(i / 2) % 2])); },
            [&](int i) {
                const Span s = nameSpans[i % 4];
                plain.lockedEdit(s.offset, s.length);
            },
            pause);
        printRow(QStringLiteral("  name edit / floor+statx+lock, %1, %2").arg(fs, pacing),
                 nameLocked, "us", 1e3, goal);
        if (pause.count() == 0) {
            // Each of the two calls on its own, back to back: where the gap to the floor goes.
            for (const bool statxAlone : {true, false}) {
                const Pairs one = interleave(
                    count,
                    [&](int i) {
                        editor.writeEdit(RomEditor::nameEdit(sides[i % 2], names[(i / 2) % 2]));
                    },
                    [&](int i) {
                        const Span s = nameSpans[i % 4];
                        plain.lockedEdit(s.offset, s.length, statxAlone, !statxAlone);
                    },
                    pause);
                printRow(QStringLiteral("  name edit / floor+%1, %2, %3")
                             .arg(statxAlone ? QStringLiteral("statx") : QStringLiteral("lock"), fs,
                                  pacing),
                         one, "us", 1e3, goal);
            }
        }
    }
}

void benchCheck(const Options& options, const QString& where) {
    auto dir = folderIn(where);
    if (!dir)
        return;
    const QString path = dir->filePath(QStringLiteral("bench.nes"));
    writeRom(path);
    const QString fs = fileSystem(dir->path());
    PlainFile plain{QFile::encodeName(path)};
    // The readout as the window asks for it: through the editor that accepted the ROM.
    const std::filesystem::path romFile = QFileInfo(path).filesystemFilePath();
    RomEditor editor;
    editor.acceptRom(romFile);
    // One call lasts a few microseconds: time batches of calls, so that the clock's own cost
    // does not count.
    constexpr int kBatch = 16;
    const int count = options.pairs ? options.pairs : options.brief ? 50 : 2000;

    // subject and reference, kBatch calls a turn, as per-call times.
    auto batched = [&](const std::function<void()>& subject,
                       const std::function<void()>& reference) {
        Pairs pairs = interleave(
            count,
            [&](int) {
                for (int k = 0; k < kBatch; ++k)
                    subject();
            },
            [&](int) {
                for (int k = 0; k < kBatch; ++k)
                    reference();
            });
        for (double& t : pairs.subject)
            t /= kBatch;
        for (double& t : pairs.reference)
            t /= kBatch;
        return pairs;
    };

    printRow(QStringLiteral("checkRom / open+pread(1)+close, %1").arg(fs),
             batched(
                 [&] {
                     if (checkRom(romFile).result != CheckResult::Supported)
                         die("checkRom refused the ROM");
                 },
                 [&] { plain.read(SignatureOffset, 1); }),
             "us", 1e3, 1.2);
    // The readout's reference reads the one region that holds both end zones' bytes.
    const RomOffset readoutFirst = kEndzonesSpan.first;
    const qint64 readoutLength = kEndzonesSpan.length();
    printRow(QStringLiteral("readEndzones / open+pread(span)+close, %1").arg(fs),
             batched([&] { readEndzones(editor.RomPath()); },
                     [&] { plain.read(readoutFirst, readoutLength); }),
             "us", 1e3, 1.2);
    // Against the same read with the readout's two extra calls (statx, shared lock): the
    // decoding's own share. For reference; the goal is against the plain read.
    printRow(QStringLiteral("  readEndzones / open+statx+lock+pread+close, %1").arg(fs),
             batched([&] { readEndzones(editor.RomPath()); },
                     [&] { plain.lockedRead(readoutFirst, readoutLength); }),
             "us", 1e3, 1.2);
}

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

void benchStartup(const Options& options, const QString& where) {
    auto dir = folderIn(where);
    if (!dir)
        die("no folder for the start-up ROM");
    const QString rom = dir->filePath(QStringLiteral("bench.nes"));
    writeRom(rom);
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);

    const std::string romArg = QFile::encodeName(rom).toStdString();
    const std::vector<std::string> qob{QOB_BENCH_STARTUP_QOB, romArg};
    const std::vector<std::string> mainOnly{QOB_BENCH_STARTUP_QOB, romArg, "--main-only"};
    const std::vector<std::string> bare{QOB_BENCH_STARTUP_BARE};
    const int count = options.pairs ? options.pairs : options.brief ? 3 : 40;
    const std::string log =
        QFile::encodeName(dir->filePath(QStringLiteral("child.log"))).toStdString();

    // Three programs per round; over six rounds they run in every one of the six orders.
    const std::vector<std::string>* programs[] = {&qob, &mainOnly, &bare};
    for (int i = 0; i < 2; ++i) // warm the page cache, untimed
        for (const auto* program : programs)
            startOnce(*program, log);
    Pairs time, memory, timeMain, memoryMain;
    for (int i = 0; i < count; ++i) {
        Started got[3];
        for (int k = 0; k < 3; ++k) {
            const int which = i % 2 ? (i + 3 - k) % 3 : (i + k) % 3;
            got[which] = startOnce(*programs[which], log);
        }
        time.add(got[0].ns, got[2].ns);
        memory.add(got[0].peakKiB, got[2].peakKiB);
        timeMain.add(got[1].ns, got[2].ns);
        memoryMain.add(got[1].peakKiB, got[2].peakKiB);
    }
    printRow(QStringLiteral("start-up to first paint / bare window"), time, "ms", 1e6, 1.1);
    printRow(QStringLiteral("peak RSS / bare window"), memory, "Mi", 1024, 1.1);
    printRow(QStringLiteral("  main window alone / bare window"), timeMain, "ms", 1e6, 1.1);
    printRow(QStringLiteral("  main window alone, peak RSS / bare"), memoryMain, "Mi", 1024, 1.1);
}

// --repeat KIND N FILE: writes a fresh ROM to FILE and does N edits of one kind (colour, name),
// N signature checks (check), N readouts (readout), or N of their references (floor-colour,
// floor-name, floor-check, floor-readout),
// and nothing else; bench/count_syscalls.sh and bench/count_instructions.sh count N of them
// against none.
int repeat(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string kind = argv[2];
    const int count = std::atoi(argv[3]);
    const QString path = QString::fromLocal8Bit(argv[4]);
    writeRom(path);
    const std::filesystem::path romFile = QFileInfo(path).filesystemFilePath();
    RomEditor editor;
    editor.acceptRom(romFile);
    PlainFile plain{QFile::encodeName(path)};
    const Span colourSpans[] = {
        spanOf(RomEditor::colourEdit(EndzoneSide::Left, kEndzoneColours[0])),
        spanOf(RomEditor::colourEdit(EndzoneSide::Right, kEndzoneColours[1]))};
    const Span nameSpans[] = {
        spanOf(RomEditor::nameEdit(EndzoneSide::Left, QStringLiteral("cardinals"))),
        spanOf(RomEditor::nameEdit(EndzoneSide::Right, QStringLiteral("cardinals")))};
    for (int i = 0; i < count; ++i) {
        const EndzoneSide side = i % 2 ? EndzoneSide::Right : EndzoneSide::Left;
        if (kind == "floor-colour")
            plain.edit(colourSpans[i % 2].offset, colourSpans[i % 2].length);
        else if (kind == "floor-name")
            plain.edit(nameSpans[i % 2].offset, nameSpans[i % 2].length);
        else if (kind == "floor-check")
            plain.read(SignatureOffset, 1);
        else if (kind == "floor-readout")
            plain.read(kEndzonesSpan.first, kEndzonesSpan.length());
        else if (kind == "colour")
            editor.writeEdit(RomEditor::colourEdit(side, kEndzoneColours[i % 12]));
        else if (kind == "name")
            editor.writeEdit(RomEditor::nameEdit(side, QStringLiteral("cardinals")));
        else if (kind == "check")
            checkRom(romFile);
        else if (kind == "readout")
            readEndzones(editor.RomPath());
        else
            return 2;
    }
    return 0;
}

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
                         "[--only edits|check|startup]\n",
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
        benchEdits(options, options.tmpfs, 1.3);
    }
    if (all || options.only == QLatin1String("check")) {
        benchCheck(options, options.disk);
        benchCheck(options, options.tmpfs);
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

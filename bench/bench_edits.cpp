// Prints how long QOB's file operations take on a full-size synthetic ROM, and the peak
// memory of the process. Each edit waits for the disk, so the figures mostly measure fsync.
//   bench_edits [ROUNDS]
#include "rom_editor.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <sys/resource.h>

namespace {

void measure(const char* what, int rounds, const std::function<void(int)>& operation) {
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < rounds; ++i)
        operation(i);
    const double micros = static_cast<double>(timer.nsecsElapsed()) / 1000.0 / rounds;
    std::printf("%-28s %10.1f us per call (%d calls)\n", what, micros, rounds);
}

} // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 200;
    QTemporaryDir dir;
    const QString path = dir.filePath("bench.nes");
    QByteArray image(16 + 384 * 1024, '\x55');
    image[SignatureOffset] = static_cast<char>(SignatureByte);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(image) != image.size())
        return 1;
    file.close();

    RomEditor editor;
    editor.acceptRom(path);
    const QString names[] = {"bears", "titans", "a", "abcdefghi"};

    measure("checkRom", rounds, [&](int) { RomEditor::checkRom(path); });
    measure("readEndzones", rounds, [&](int) { editor.readEndzones(); });
    measure("setEndzoneColour", rounds, [&](int i) {
        editor.setEndzoneColour(i % 2 ? EndzoneSide::Left : EndzoneSide::Right,
                                kEndzoneColours[i % kEndzoneColours.size()]);
    });
    measure("setEndzoneName", rounds, [&](int i) {
        editor.setEndzoneName(i % 2 ? EndzoneSide::Left : EndzoneSide::Right, names[i % 4]);
    });

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("%-28s %10ld KiB\n", "peak resident memory", usage.ru_maxrss);
    return 0;
}

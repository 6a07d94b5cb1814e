// The reads a front end makes: the signature check of a path against open, a one-byte read and
// close; the end zone readout against open, one read of the region that holds both end zones'
// bytes and close, and against that read with the readout's two extra calls, for reference.
#include "bench_rom.h"
#include "benchmarks.h"
#include "editor_calls.h"
#include "fail.h"
#include "game/rom_layout.h"
#include "pairs.h"
#include "plain_file.h"

void benchCheck(const Options& options, const QString& where) {
    const auto rom = romIn(where);
    if (!rom)
        return;
    const EditorCalls editor(rom->path);
    PlainFile plain(rom->path);
    const int count = options.pairsOr(50, 2000);
    printRow(QStringLiteral("checkRom / open+pread(1)+close, %1").arg(rom->fileSystem),
             interleaveBatches(
                 count, kFileCallBatch,
                 [&] {
                     if (!editor.check())
                         die("checkRom refused the ROM");
                 },
                 [&] { plain.read(SignatureOffset, 1); }),
             "us", 1e3, 1.2);
    const RomOffset first = kEndzonesSpan.first;
    const qint64 length = kEndzonesSpan.length();
    printRow(
        QStringLiteral("readEndzones / open+pread(span)+close, %1").arg(rom->fileSystem),
        interleaveBatches(
            count, kFileCallBatch, [&] { editor.readout(); }, [&] { plain.read(first, length); }),
        "us", 1e3, 1.2);
    // The decoding's own share. For reference; the goal is against the plain read.
    printRow(
        QStringLiteral("  readEndzones / open+statx+lock+pread+close, %1").arg(rom->fileSystem),
        interleaveBatches(
            count, kFileCallBatch, [&] { editor.readout(); },
            [&] { plain.lockedRead(first, length); }),
        "us", 1e3, 1.2);
}

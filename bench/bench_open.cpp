// Accepting a ROM whose journal holds 1,000 changes against accepting the same ROM without one:
// a new editor opening the ROM, as a front end does when a ROM is loaded, reads and checks the
// whole journal. Printed as the time the journal adds, pair by pair.
#include "bench_rom.h"
#include "benchmarks.h"
#include "data_folder.h"
#include "editor_calls.h"
#include "fail.h"
#include "pairs.h"

#include <QFileInfo>

#include <cstdio>

namespace {

constexpr std::size_t kJournalChanges = 1000;

std::size_t open(const std::filesystem::path& path) {
    const auto changes = EditorCalls::open(path);
    if (!changes)
        die("the ROM was refused");
    return *changes;
}

} // namespace

void benchOpen(const Options& options, const QString& where) {
    const auto rom = romIn(where);
    if (!rom)
        return;
    const DataFolder data(rom->folder.filePath(QStringLiteral("data")));
    // The same image at another path: no journal.
    const QString plainPath = rom->folder.filePath(QStringLiteral("plain.nes"));
    writeRom(plainPath);
    const std::filesystem::path withJournal = QFileInfo(rom->path).filesystemFilePath();
    const std::filesystem::path without = QFileInfo(plainPath).filesystemFilePath();

    // A history of names and colours, each span's changes alternating between two values.
    {
        EditorCalls editor(rom->path);
        const QString names[] = {QStringLiteral("bears"), QStringLiteral("giants")};
        for (std::size_t i = 0; i < kJournalChanges; ++i) {
            if (i % 2 == 0)
                editor.nameEdit(EndzoneSide::Left, names[(i / 2) % 2]);
            else
                editor.colourEdit(EndzoneSide::Left, kEndzoneColours[(i / 2) % 2]);
        }
    }
    const std::size_t changes = open(withJournal);
    if (changes != kJournalChanges) {
        std::printf("open with a journal on %s: its history holds %zu changes, not %zu: skipped\n",
                    qPrintable(rom->fileSystem), changes, kJournalChanges);
        return;
    }

    const Pairs pairs = interleave(
        options.pairsOr(20, 400), [&](int) { open(withJournal); }, [&](int) { open(without); });
    printAdded(QStringLiteral("open, journal of %1 changes - none, %2")
                   .arg(kJournalChanges)
                   .arg(rom->fileSystem),
               pairs, "us", 1e3, 2000);
}

// Colour and name edits against the floor of the same durable work (the journal's records
// appended and synced, then the ROM's one write and sync, then the commit appended and synced)
// on the same file system and span, back to back and 5 ms apart (as a person clicks), with a
// history of 0, 100 and 1,000 changes; for reference, against the plain floor of the ROM's write
// alone, and that floor with the editor's two extra calls.
#include "bench_rom.h"
#include "benchmarks.h"
#include "data_folder.h"
#include "editor_calls.h"
#include "game/rom_layout.h"
#include "pairs.h"
#include "plain_file.h"

#include <cstdio>
#include <functional>
#include <vector>

void benchEdits(const Options& options, const QString& where, double goal) {
    const EndzoneSide sides[] = {EndzoneSide::Left, EndzoneSide::Right};
    const QString names[] = {QStringLiteral("cardinals"), QStringLiteral("buccaneer")};
    std::vector<Span> colourSpans, nameSpans;
    for (int i = 0; i < 24; ++i)
        colourSpans.push_back(EditorCalls::colourSpan(sides[i % 2], kEndzoneColours[i % 12]));
    for (int i = 0; i < 4; ++i)
        nameSpans.push_back(EditorCalls::nameSpan(sides[i % 2], names[i / 2]));
    const int count = options.pairsOr(12, 500);

    // A history of that many changes before the edits measured: an edit reads only what was
    // appended since its last read, so that its time does not grow with the history.
    const std::vector<int> histories =
        options.brief ? std::vector<int>{0, 100} : std::vector<int>{0, 100, 1000};
    for (const int history : histories) {
        const auto rom = romIn(where);
        if (!rom) {
            std::printf("edits on %s: cannot make a folder there, skipped\n", qPrintable(where));
            return;
        }
        // The journal beside the ROM, on the same file system.
        const DataFolder data(rom->folder.filePath(QStringLiteral("data")));
        EditorCalls editor(rom->path);
        PlainFile plain(rom->path, rom->folder.filePath(QStringLiteral("floor.journal")));
        for (int i = 0; i < history; ++i)
            editor.colourEdit(sides[i % 2], kEndzoneColours[i % 12]);

        const auto colourEdit = [&](int i) {
            editor.colourEdit(sides[i % 2], kEndzoneColours[i % 12]);
        };
        const auto nameEdit = [&](int i) { editor.nameEdit(sides[i % 2], names[(i / 2) % 2]); };
        const auto journaledFloor = [&](const Span& s) { plain.journaledEdit(s.offset, s.length); };
        const auto floor = [&](const Span& s) { plain.edit(s.offset, s.length); };
        const auto lockedFloor = [&](const Span& s) { plain.lockedEdit(s.offset, s.length); };

        for (const auto pause : {std::chrono::microseconds(0), std::chrono::microseconds(5000)}) {
            const QString pacing =
                pause.count() ? QStringLiteral("5 ms apart") : QStringLiteral("back to back");
            // One row: figure (with the file system, pacing and history filled in), edit
            // against reference, the reference writing the span the edit of the same turn
            // writes.
            const auto row = [&](const QString& figure, const std::function<void(int)>& edit,
                                 const std::vector<Span>& spans,
                                 const std::function<void(const Span&)>& reference) {
                const Pairs pairs = interleave(
                    count, edit, [&](int i) { reference(spans[i % spans.size()]); }, pause);
                QString what = figure.arg(rom->fileSystem, pacing);
                if (what.contains(QLatin1String("%3")))
                    what = what.arg(history);
                printRow(what, pairs, "us", 1e3, goal);
            };
            row(QStringLiteral("colour edit / journaled floor, %1, %2, %3 changes"), colourEdit,
                colourSpans, journaledFloor);
            row(QStringLiteral("name edit / journaled floor, %1, %2, %3 changes"), nameEdit,
                nameSpans, journaledFloor);
            if (history != 0)
                continue;
            // For reference, the goal being against the floor with the journal: the same edits
            // against the floor of the ROM's write alone, and against that floor with the
            // editor's two extra calls.
            row(QStringLiteral("  colour edit / floor, %1, %2"), colourEdit, colourSpans, floor);
            row(QStringLiteral("  name edit / floor, %1, %2"), nameEdit, nameSpans, floor);
            row(QStringLiteral("  colour edit / floor+statx+lock, %1, %2"), colourEdit, colourSpans,
                lockedFloor);
            row(QStringLiteral("  name edit / floor+statx+lock, %1, %2"), nameEdit, nameSpans,
                lockedFloor);
            if (pause.count() == 0) {
                // Each of the two calls on its own, back to back: where the gap to the floor
                // goes.
                row(QStringLiteral("  name edit / floor+statx, %1, %2"), nameEdit, nameSpans,
                    [&](const Span& s) { plain.lockedEdit(s.offset, s.length, true, false); });
                row(QStringLiteral("  name edit / floor+lock, %1, %2"), nameEdit, nameSpans,
                    [&](const Span& s) { plain.lockedEdit(s.offset, s.length, false, true); });
            }
        }
    }
}

// --repeat KIND N FILE: writes a fresh ROM to FILE and does N edits of one kind (colour, name),
// N signature checks (check), N readouts (readout), or N of their references (floor-colour,
// floor-name, floor-check, floor-readout), and nothing else; bench/count_syscalls.sh and
// bench/count_instructions.sh count N of them against none.
#include "bench_rom.h"
#include "benchmarks.h"
#include "data_folder.h"
#include "editor_calls.h"
#include "game/rom_layout.h"
#include "plain_file.h"

#include <QFileInfo>

#include <cstdlib>
#include <string>

int repeat(int argc, char** argv) {
    if (argc != 5)
        return 2;
    const std::string kind = argv[2];
    const int count = std::atoi(argv[3]);
    const QString path = QString::fromLocal8Bit(argv[4]);
    writeRom(path);
    // The journal beside the ROM, on the same file system.
    const DataFolder data(QFileInfo(path).absolutePath() + QStringLiteral("/data"));
    EditorCalls editor(path);
    PlainFile plain(path);
    const Span colourSpans[] = {EditorCalls::colourSpan(EndzoneSide::Left, kEndzoneColours[0]),
                                EditorCalls::colourSpan(EndzoneSide::Right, kEndzoneColours[1])};
    const Span nameSpans[] = {
        EditorCalls::nameSpan(EndzoneSide::Left, QStringLiteral("cardinals")),
        EditorCalls::nameSpan(EndzoneSide::Right, QStringLiteral("cardinals"))};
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
            editor.colourEdit(side, kEndzoneColours[i % 12]);
        else if (kind == "name")
            editor.nameEdit(side, QStringLiteral("cardinals"));
        else if (kind == "check")
            editor.check();
        else if (kind == "readout")
            editor.readout();
        else
            return 2;
    }
    return 0;
}

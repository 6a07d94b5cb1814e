// libFuzzer target: any text for either side goes through the name writer into a synthetic ROM
// on disk. Only that side's name bytes may change, and the only refusal is the one for a name
// of more than nine characters.
//   Input: one byte whose lowest bit picks the side (0 left, 1 right) and whose next bit picks
//   how the rest is read (0 UTF-8, 1 UTF-16, so that lone surrogates come through too).
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "synthetic_rom.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

[[noreturn]] void finding(const char* what, const QString& detail) {
    std::fprintf(stderr, "fuzz_name_writer: %s: %s\n", what, qPrintable(detail));
    std::abort();
}

// The bytes a name write may touch, worked out here from the layout of the name areas rather
// than taken from the writer: 18 cell groups of six positions, then 14 fixed blank positions.
std::set<qint64> nameOffsets(EndzoneSide side) {
    std::set<qint64> offsets;
    const bool left = side == EndzoneSide::Left;
    const qint64 first = left ? 0x2C690 : 0x2CCBF;
    for (int k = 1; k <= 18; ++k) {
        const qint64 b = first + 4 * (k - 1) + (k - 1) / 4;
        const qint64 run[] = {0, 1, left ? 2 : 0x64, left ? 3 : 0x65, 0x66, 0x67};
        for (const qint64 step : run)
            offsets.insert(b + step);
    }
    const qint64 leftBlanks[] = {0x2C62D, 0x2C631, 0x2C635, 0x2C639, 0x2C668, 0x2C66C, 0x2C671,
                                 0x2C675, 0x2C6FC, 0x2C700, 0x2C704, 0x2C737, 0x2C73C, 0x2C733};
    const qint64 rightBlanks[] = {0x2CCC2, 0x2CCC6, 0x2CCCA, 0x2CCF9, 0x2CCFD, 0x2CD02, 0x2CDC4,
                                  0x2CDC8, 0x2CDCD, 0x2CDD1, 0x2CD95, 0x2CD91, 0x2CD8D, 0x2CD89};
    for (const qint64 offset : left ? leftBlanks : rightBlanks)
        offsets.insert(offset);
    return offsets;
}

// A folder in memory when there is one: every edit waits for the disk.
struct Fixture {
    QTemporaryDir dir{QDir("/dev/shm").exists() ? "/dev/shm/qob-fuzz-XXXXXX"
                                                : QDir::tempPath() + "/qob-fuzz-XXXXXX"};
    QString path = dir.filePath("rom.nes");
    QByteArray image = synthetic::romImage();
    std::set<qint64> offsets[2] = {nameOffsets(EndzoneSide::Left), nameOffsets(EndzoneSide::Right)};
    Fixture() { synthetic::writeFile(path, image); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size < 1)
        return 0;
    const EndzoneSide side = data[0] & 1 ? EndzoneSide::Right : EndzoneSide::Left;
    const char* rest = reinterpret_cast<const char*>(data + 1);
    const auto restSize = static_cast<qsizetype>(size - 1);
    const QString text = data[0] & 2 ? QString::fromUtf16(reinterpret_cast<const char16_t*>(
                                                              QByteArray(rest, restSize).data()),
                                                          restSize / 2)
                                     : QString::fromUtf8(rest, restSize);
    const qsizetype characters = text.toUcs4().size();

    RomEditor editor;
    editor.acceptRom(fsPath(fixture.path));
    QString confirmation;
    try {
        confirmation = qtext(editor.setEndzoneName(side, utf8(text)));
    } catch (const RomError& error) {
        const QString message = qtext(error.message());
        if (characters <= 9)
            finding("a name of at most nine characters was refused", message);
        if (!message.contains("at most 9"))
            finding("a long name was refused for another reason", message);
        if (synthetic::readFile(fixture.path) != fixture.image)
            finding("a refused name changed the file", message);
        return 0;
    }
    if (characters > 9)
        finding("a name of more than nine characters was written", text);

    const QByteArray after = synthetic::readFile(fixture.path);
    if (after.size() != fixture.image.size())
        finding("the file changed its length", text);
    // Outside the window of both name areas the file must be the same; inside it, only the
    // side's own offsets may differ.
    constexpr qsizetype kWindow = 0x2C600, kWindowEnd = 0x2CE00;
    const char* now = after.constData();
    const char* was = fixture.image.constData();
    if (std::memcmp(now, was, kWindow) != 0 ||
        std::memcmp(now + kWindowEnd, was + kWindowEnd, after.size() - kWindowEnd) != 0)
        finding("a byte outside the name areas changed", text);
    const auto& allowed = fixture.offsets[side == EndzoneSide::Right];
    bool changed = false;
    for (qsizetype i = kWindow; i < kWindowEnd; ++i) {
        if (now[i] == was[i])
            continue;
        changed = true;
        if (!allowed.count(i))
            finding("a byte outside the side's name area changed",
                    QString("offset 0x%1 for %2").arg(i, 0, 16).arg(text));
    }
    const QString sideWord = side == EndzoneSide::Left ? "left" : "right";
    if (characters == 0) {
        if (changed || confirmation != "No changes were made to the " + sideWord + " endzone.")
            finding("an empty name did something", confirmation);
        return 0;
    }
    if (!confirmation.startsWith("The " + sideWord + " endzone name has been changed to "))
        finding("unexpected confirmation", confirmation);
    // Put the old name bytes back for the next input.
    QFile file(fixture.path);
    if (!file.open(QIODevice::ReadWrite) || !file.seek(kWindow) ||
        file.write(fixture.image.mid(kWindow, kWindowEnd - kWindow)) != kWindowEnd - kWindow)
        finding("cannot restore the fixture", fixture.path);
    return 0;
}

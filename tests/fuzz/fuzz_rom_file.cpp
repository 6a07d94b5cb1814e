// libFuzzer target: any bytes as a ROM file for the signature check and the end zone readout
// from the file. Nothing may crash or hang; the check must agree with the one rule that decides
// it (a byte 0xAA at 0x2C68F), and the readout may fail only with a RomError.
//   Input: one byte that picks how the rest becomes the file:
//     0: the rest is the whole file (small files, mostly too short);
//     1: a synthetic ROM's first 0x2C400 bytes followed by the rest (any length from there);
//     2: a synthetic ROM with the rest laid over it from 0x2C400 (the colour, signature and
//        name bytes; the length of a ROM).
#include "base/rom_error.h"
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "game/endzone_reader.h"
#include "storage/rom_file.h"
#include "synthetic_rom.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace {

constexpr qsizetype kOverlayOffset = 0x2C400;

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "fuzz_rom_file: %s\n", what);
    std::abort();
}

struct Fixture {
    QTemporaryDir dir{QDir("/dev/shm").exists() ? "/dev/shm/qob-fuzz-XXXXXX"
                                                : QDir::tempPath() + "/qob-fuzz-XXXXXX"};
    QString path = dir.filePath("rom.nes");
    QByteArray image = synthetic::romImage();
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Fixture fixture;
    if (size < 1)
        return 0;
    const QByteArray rest(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QByteArray file;
    switch (data[0] % 3) {
    case 0:
        file = rest;
        break;
    case 1:
        file = fixture.image.left(kOverlayOffset) + rest;
        break;
    default:
        file = fixture.image;
        file.replace(kOverlayOffset, qMin(rest.size(), file.size() - kOverlayOffset),
                     rest.left(file.size() - kOverlayOffset));
        break;
    }
    synthetic::writeFile(fixture.path, file);

    const CheckResult result = checkRom(fsPath(fixture.path)).result;
    const bool signed_ = file.size() > 0x2C68F && quint8(file[0x2C68F]) == 0xAA;
    if (result != (signed_ ? CheckResult::Supported : CheckResult::NotSupported))
        finding("the check disagrees with the signature byte");
    if (synthetic::readFile(fixture.path) != file)
        finding("the check changed the file");

    try {
        (void)readEndzones(fsPath(fixture.path));
        if (!signed_ || file.size() < 0x2CDD2)
            finding("the readout read a file that is no editable ROM");
    } catch (const RomError&) {
        if (signed_ && file.size() >= 0x2CDD2)
            finding("the readout refused an editable ROM");
    }
    if (synthetic::readFile(fixture.path) != file)
        finding("the readout changed the file");
    return 0;
}

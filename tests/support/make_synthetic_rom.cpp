// Writes a synthetic ROM image for the end-to-end tests and the screenshot script, or prints
// where a ROM keeps its end zones' bytes as shell assignments for the test scripts:
//   make_synthetic_rom PATH [SIZE]
//   make_synthetic_rom --offsets
#include "rom_offsets.h"
#include "synthetic_rom.h"

#include <QCoreApplication>

#include <cstdio>

namespace {

void printOffset(const char* name, qint64 offset) {
    std::printf("%s=0x%llX\n", name, static_cast<unsigned long long>(offset));
}

// left_colour_1=0x2C423 ... right_name_last=0x2CDD1, as a script sources them.
void printOffsets() {
    printOffset("signature", rom_offsets::kSignature);
    printOffset("last_written", rom_offsets::kLastWritten);
    for (const auto& [side, endzone] :
         {std::pair{"left", &rom_offsets::kLeft}, std::pair{"right", &rom_offsets::kRight}}) {
        for (qsizetype i = 0; i < endzone->colour.size(); ++i)
            printOffset(qPrintable(QStringLiteral("%1_colour_%2").arg(side).arg(i + 1)),
                        endzone->colour[i]);
        printOffset(qPrintable(QStringLiteral("%1_name_first").arg(side)), endzone->nameFirst);
        printOffset(qPrintable(QStringLiteral("%1_name_last").arg(side)), endzone->nameLast);
    }
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() == 2 && args[1] == QLatin1String("--offsets")) {
        printOffsets();
        return 0;
    }
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_synthetic_rom PATH [SIZE]\n"
                             "       make_synthetic_rom --offsets\n");
        return 2;
    }
    const qint64 size = args.size() == 3 ? args[2].toLongLong() : synthetic::kRomSize;
    synthetic::writeFile(args[1], synthetic::romImage(size));
    return 0;
}

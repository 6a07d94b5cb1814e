// Writes a synthetic ROM image for the end-to-end test and the screenshot script:
//   make_synthetic_rom PATH [SIZE]
#include "synthetic_rom.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() < 2 || args.size() > 3) {
        std::fprintf(stderr, "usage: make_synthetic_rom PATH [SIZE]\n");
        return 2;
    }
    const qint64 size = args.size() == 3 ? args[2].toLongLong() : synthetic::kRomSize;
    synthetic::writeFile(args[1], synthetic::romImage(size));
    return 0;
}

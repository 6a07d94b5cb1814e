// Unpacks a picture at build time into the 32-bit pixels the screen takes (premultiplied ARGB,
// which an opaque picture shares with plain RGB), so that the program shows it without decoding
// a PNG at start:
//   picture_pixels IN.png OUT.argb32
#include <QFile>
#include <QImage>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: picture_pixels IN.png OUT.argb32\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]))
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "picture_pixels: cannot read %s\n", argv[1]);
        return 1;
    }
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (!out.open(QIODevice::WriteOnly))
        return 1;
    // Row after row, with no padding: a 32-bit row is always a whole number of words.
    for (int y = 0; y < image.height(); ++y)
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)), qint64{image.width()} * 4);
    return out.error() == QFile::NoError ? 0 : 1;
}

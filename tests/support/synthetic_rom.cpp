/*
 * Builds repeatable test ROM images and moves them between memory and disk. romImage fills an
 * image from a seeded generator, and RomOnDisk writes one into a temporary folder of its own
 * through writeFile. patched and describeDifference let a test state the bytes it expects and
 * explain any mismatch. File errors end the test process through qFatal instead of returning a
 * status.
 */
#include "synthetic_rom.h"

#include <QFile>
#include <QStringList>
#include <QtGlobal>

#include <random>

namespace synthetic {

QByteArray romImage(qint64 size, std::uint32_t seed) {
    // The same seed gives the same bytes every time, so two images built with equal arguments
    // compare equal.
    std::mt19937 random(seed);
    QByteArray image(size, '\0');
    for (qint64 i = 0; i < size; ++i) {
        std::uint8_t byte;
        // Only one value in 256 is rejected, so each position takes about one draw.
        do {
            byte = static_cast<std::uint8_t>(random());
        } while (byte == 0x02);
        image[i] = static_cast<char>(byte);
    }
    // The header tag and the signature are written over the random fill, and only when they fit. A
    // 3-byte image stays wholly random, and an image of exactly kSignatureOffset bytes gets the
    // tag but no signature.
    if (size >= 4)
        image.replace(0, 4, QByteArray("NES\x1a", 4));
    if (size > kSignatureOffset)
        image[kSignatureOffset] = static_cast<char>(0xAA);
    return image;
}

QByteArray readFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read %s", qPrintable(path));
    return file.readAll();
}

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

// m_path can be built from m_dir because m_dir is declared first and so is constructed first.
RomOnDisk::RomOnDisk(const QByteArray& image, const QString& name) : m_path(m_dir.filePath(name)) {
    QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                            QFile::ExeOther);
    writeFile(m_path, image);
}

// before is taken by value, so the caller's array is left alone. Each key must be a valid index
// into before.
QByteArray patched(QByteArray before, const QMap<qint64, std::uint8_t>& writes) {
    for (auto it = writes.begin(); it != writes.end(); ++it)
        before[it.key()] = static_cast<char>(it.value());
    return before;
}

QString describeDifference(const QByteArray& expected, const QByteArray& after) {
    if (after.size() != expected.size())
        return QStringLiteral("file is %1 bytes long, expected %2")
            .arg(after.size())
            .arg(expected.size());
    QStringList differences;
    // Stops after eight differing offsets, so a wholly rewritten image still gives a short
    // message, such as "0x10 holds 3f, expected 00; 0x2c41f holds 2d, expected 91".
    for (qint64 i = 0; i < after.size() && differences.size() < 8; ++i) {
        if (after[i] != expected[i])
            differences << QStringLiteral("0x%1 holds %2, expected %3")
                               .arg(i, 0, 16)
                               .arg(quint8(after[i]), 2, 16, QChar('0'))
                               .arg(quint8(expected[i]), 2, 16, QChar('0'));
    }
    return differences.join(QStringLiteral("; "));
}

} // namespace synthetic

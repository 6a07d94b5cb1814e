#pragma once

#include "rom_offsets.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>

// Test ROM images made up on the spot; never a real game ROM.
namespace synthetic {

// 16-byte iNES header + 256 KiB PRG + 128 KiB CHR, the size of a real cartridge dump.
inline constexpr qint64 kRomSize = 16 + 256 * 1024 + 128 * 1024;
inline constexpr qint64 kSignatureOffset = rom_offsets::kSignature;

// Pseudo-random bytes, none of them 0x02 (so that every blank tile written shows), with the
// signature byte 0xAA in place when the image is long enough to hold it.
QByteArray romImage(qint64 size = kRomSize, std::uint32_t seed = 1);

QByteArray readFile(const QString& path);
void writeFile(const QString& path, const QByteArray& bytes);

// A folder of its own (readable by everybody, so that a test can drop privileges) holding one
// ROM file.
class RomOnDisk {
public:
    explicit RomOnDisk(const QByteArray& image = romImage(), const QString& name = "rom.nes");

    QString path() const { return m_path; }
    QString dir() const { return m_dir.path(); }
    QByteArray bytes() const { return readFile(m_path); }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The image that results when the given bytes are put into before.
QByteArray patched(QByteArray before, const QMap<qint64, std::uint8_t>& writes);

// Empty when after equals expected; otherwise names the first offsets that differ, for a
// failure message that can be read against a hex dump.
QString describeDifference(const QByteArray& expected, const QByteArray& after);

} // namespace synthetic

// Fails the running test unless the file holds exactly expected.
#define QOB_COMPARE_IMAGE(after, expected)                                                         \
    do {                                                                                           \
        const QString qobDifference = synthetic::describeDifference((expected), (after));          \
        QVERIFY2(qobDifference.isEmpty(), qPrintable(qobDifference));                              \
    } while (false)

#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// Small appliers written from the public descriptions of the IPS and BPS formats, so that the
// tests check the patch writers against the formats rather than against themselves.
namespace patches {

// Applies an IPS patch to data. On a malformed patch, error says why.
QByteArray applyIps(QByteArray data, const QByteArray& patch, QString* error);

// What a BPS patch says of itself, and the target it makes.
struct BpsApplied {
    QByteArray target;
    QByteArray metadata;
    QString error; // empty when the patch applied and all three checksums were right
};

// Applies a BPS patch to source, checking the source size and all three CRC-32s.
BpsApplied applyBps(const QByteArray& source, const QByteArray& patch);

// CRC-32 as the formats use it (reflected polynomial 0xEDB88320, start and end inverted),
// computed bit by bit.
std::uint32_t crc32Of(const QByteArray& bytes);

} // namespace patches

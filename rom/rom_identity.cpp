/*
 * Identifies a dump by size, CRC-32 and SHA-1 of the whole image, the same checksums of the body
 * after any iNES header, and what that header declares.
 */
#include "rom_identity.h"

#include <QCryptographicHash>

#include <zlib.h>

namespace {

quint32 crc32Of(QByteArrayView bytes) {
    return static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size()));
}

QByteArray sha1Of(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex();
}

} // namespace

RomIdentity romIdentity(const QByteArray& image) {
    RomIdentity identity;
    identity.fileSize = image.size();
    identity.crc32 = crc32Of(image);
    identity.sha1 = sha1Of(image);
    QByteArrayView body(image);
    // Only an image of at least 16 bytes that starts with NES and 0x1A counts; otherwise the body
    // stays the whole image.
    if (image.size() >= kInesHeaderSize && image.startsWith(QByteArrayView("NES\x1A", 4))) {
        auto byteAt = [&](int at) { return static_cast<std::uint8_t>(image[at]); };
        // For example, byte 7 of 0x10 and byte 6 of 0x40 give mapper 0x14.
        identity.header =
            RomIdentity::Header{qint64{byteAt(4)} * 16 * 1024, qint64{byteAt(5)} * 8 * 1024,
                                (byteAt(7) & 0xF0) | (byteAt(6) >> 4)};
        body = body.sliced(kInesHeaderSize);
    }
    identity.crc32WithoutHeader = crc32Of(body);
    identity.sha1WithoutHeader = sha1Of(body);
    return identity;
}

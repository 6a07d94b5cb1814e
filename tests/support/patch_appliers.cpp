/*
 * Applies IPS and BPS patches independently of the program's writers, and computes the CRC-32 that
 * BPS checks. Both appliers report a malformed patch by throwing a QString internally, catching
 * it, and returning an empty result with the reason. The IPS applier grows the data when a record
 * lands past its end. The BPS applier builds the target action by action, then compares the
 * target's size and all three checksums.
 */
#include "patch_appliers.h"

namespace patches {

namespace {

// Reads four bytes with the one at `at` lowest; for example, bytes 01 02 03 04 give 0x04030201.
std::uint32_t littleEndian32(const QByteArray& bytes, qsizetype at) {
    std::uint32_t value = 0;
    for (int i = 3; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t>(bytes[at + i]);
    return value;
}

} // namespace

std::uint32_t crc32Of(const QByteArray& bytes) {
    std::uint32_t crc = 0xFFFFFFFF;
    for (char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1) ? (crc >> 1) ^ 0xEDB88320 : crc >> 1;
    }
    // Inverting at the start and end, with the reflected polynomial, gives the CRC-32 that BPS
    // stores.
    return ~crc;
}

// Each record is a 3-byte big-endian offset and a 2-byte size. A size of zero marks a run: a
// 2-byte count, then one byte repeated. error must not be null, and it is cleared on success.
QByteArray applyIps(QByteArray data, const QByteArray& patch, QString* error) {
    qsizetype at = 0;
    auto take = [&](int count) -> qint64 {
        if (at + count > patch.size())
            throw QStringLiteral("the patch ends inside a record");
        qint64 value = 0;
        for (int i = 0; i < count; ++i)
            value = (value << 8) | static_cast<std::uint8_t>(patch[at++]);
        return value;
    };
    try {
        if (!patch.startsWith("PATCH"))
            throw QStringLiteral("no PATCH header");
        at = 5;
        for (;;) {
            // The EOF marker is looked for before each record and must be the patch's last three
            // bytes.
            if (patch.mid(at, 3) == "EOF") {
                if (at + 3 != patch.size())
                    throw QStringLiteral("bytes after EOF");
                break;
            }
            const qint64 offset = take(3);
            qint64 size = take(2);
            QByteArray bytes;
            if (size == 0) {
                size = take(2);
                if (size == 0)
                    throw QStringLiteral("an RLE record of no bytes");
                bytes = QByteArray(size, static_cast<char>(take(1)));
            } else {
                if (at + size > patch.size())
                    throw QStringLiteral("the patch ends inside a record");
                bytes = patch.mid(at, size);
                at += size;
            }
            // A record past the end extends the data with zero bytes before it is written.
            if (offset + size > data.size())
                data.resize(offset + size, '\0');
            data.replace(offset, size, bytes);
        }
    } catch (const QString& why) {
        *error = why;
        return {};
    }
    error->clear();
    return data;
}

BpsApplied applyBps(const QByteArray& source, const QByteArray& patch) {
    BpsApplied result;
    // Reading starts after "BPS1". byte() never reads into the last 12 bytes, which hold the three
    // checksums.
    qsizetype at = 4;
    auto byte = [&]() -> std::uint8_t {
        if (at >= patch.size() - 12)
            throw QStringLiteral("the patch ends inside its actions");
        return static_cast<std::uint8_t>(patch[at++]);
    };
    auto number = [&]() -> quint64 {
        // Each byte adds 7 bits, and a set high bit ends the number. After every byte that does
        // not end it, shift is added as well, so each value has one encoding. For example, 0x00
        // 0x81 gives 0 + 128 + 1 × 128 = 256.
        quint64 data = 0, shift = 1;
        for (;;) {
            const std::uint8_t x = byte();
            data += (x & 0x7F) * shift;
            if (x & 0x80)
                return data;
            shift <<= 7;
            data += shift;
        }
    };
    try {
        // 4 header bytes, three one-byte numbers and 12 checksum bytes is the least a BPS patch
        // can hold.
        if (patch.size() < 4 + 3 + 12 || !patch.startsWith("BPS1"))
            throw QStringLiteral("no BPS1 header");
        const quint64 sourceSize = number();
        const quint64 targetSize = number();
        const quint64 metadataSize = number();
        if (sourceSize != static_cast<quint64>(source.size()))
            throw QStringLiteral("the source size is %1, not %2")
                .arg(sourceSize)
                .arg(source.size());
        for (quint64 i = 0; i < metadataSize; ++i)
            result.metadata.append(static_cast<char>(byte()));

        QByteArray& target = result.target;
        qint64 sourceRelative = 0;
        qint64 targetRelative = 0;
        while (at < patch.size() - 12) {
            const quint64 command = number();
            // The low two bits choose the action and the rest give its length minus one.
            const qint64 length = static_cast<qint64>(command >> 2) + 1;
            // The low bit is the sign and the rest the size; for example, 5 moves the position
            // back by 2. Both positions carry over from one command to the next.
            auto relative = [&](qint64& position) {
                const quint64 data = number();
                const auto delta = static_cast<qint64>(data >> 1);
                position += (data & 1) ? -delta : delta;
            };
            switch (command & 3) {
            case 0: // SourceRead: the source's bytes at the same place
                for (qint64 i = 0; i < length; ++i) {
                    if (target.size() >= source.size())
                        throw QStringLiteral("SourceRead beyond the source");
                    // SourceRead takes the source byte at the target's current length, that is, at
                    // the same offset.
                    target.append(source[target.size()]);
                }
                break;
            case 1: // TargetRead: bytes from the patch
                for (qint64 i = 0; i < length; ++i)
                    target.append(static_cast<char>(byte()));
                break;
            case 2: // SourceCopy
                relative(sourceRelative);
                for (qint64 i = 0; i < length; ++i) {
                    if (sourceRelative < 0 || sourceRelative >= source.size())
                        throw QStringLiteral("SourceCopy outside the source");
                    target.append(source[sourceRelative++]);
                }
                break;
            case 3: // TargetCopy
                relative(targetRelative);
                for (qint64 i = 0; i < length; ++i) {
                    if (targetRelative < 0 || targetRelative >= target.size())
                        throw QStringLiteral("TargetCopy outside the target");
                    // Each byte is checked against the target's current size, so a copy may read
                    // bytes it has just appended and so repeat a run.
                    target.append(target[targetRelative++]);
                }
                break;
            }
        }
        if (static_cast<quint64>(target.size()) != targetSize)
            throw QStringLiteral("the target has %1 bytes, not %2")
                .arg(target.size())
                .arg(targetSize);
        const qsizetype tail = patch.size() - 12;
        if (littleEndian32(patch, tail) != crc32Of(source))
            throw QStringLiteral("wrong source checksum");
        if (littleEndian32(patch, tail + 4) != crc32Of(target))
            throw QStringLiteral("wrong target checksum");
        // The patch checksum covers every byte except its own final four.
        if (littleEndian32(patch, tail + 8) != crc32Of(patch.left(tail + 8)))
            throw QStringLiteral("wrong patch checksum");
    } catch (const QString& why) {
        result.error = why;
        // On any failure the target is emptied and the reason kept; metadata already read stays.
        result.target.clear();
    }
    return result;
}

} // namespace patches

#pragma once

#include <QByteArray>

#include <optional>

// What tells one dump of a game from another: the whole file's size and checksums, the same
// checksums without the 16-byte iNES header (as ROM catalogues list them), and what the header
// says of the cartridge.
struct RomIdentity {
    // What the iNES header says: the program and character ROM sizes in bytes, and the mapper.
    struct Header {
        qint64 programRomSize = 0;   // byte 4, in 16 KiB units
        qint64 characterRomSize = 0; // byte 5, in 8 KiB units
        int mapper = 0;              // high nibbles of bytes 7 and 6
    };

    qint64 fileSize = 0;
    quint32 crc32 = 0;
    QByteArray sha1; // 40 lower-case hex digits
    // Without the first 16 bytes when they are an iNES header ("NES" and 0x1A); otherwise the
    // same as the whole file's.
    quint32 crc32WithoutHeader = 0;
    QByteArray sha1WithoutHeader;
    std::optional<Header> header; // none when the file does not begin with an iNES header
};

inline constexpr qint64 kInesHeaderSize = 16;

RomIdentity romIdentity(const QByteArray& image);

#pragma once

#include "rom_types.h"

#include <QByteArray>
#include <QString>

#include <array>

// What the signature check says of a chosen file.
enum class CheckResult {
    Supported,    // the signature byte is there
    NotSupported, // the file was found but holds no signature byte (or does not exist)
    OpenFailed,   // the file could not be opened (no path, a folder, no permission)
};

// A supported ROM holds 0xAA here; the byte after it starts the left end zone's name data.
inline constexpr RomOffset SignatureOffset = 0x2C68F;
inline constexpr std::uint8_t SignatureByte = 0xAA;

// The highest offset any edit writes is 0x2CDD1, so a ROM that can be edited holds at least
// this many bytes.
inline constexpr std::int64_t kEditableRomSize = 0x2CDD2;

// Every edit's bytes lie within one block of this size, aligned to it (see writePatch).
inline constexpr std::int64_t kEditBlockSize = 512;

// Reads the signature byte and nothing else; never creates or changes a file.
CheckResult checkRomFile(const QString& path);

// Puts every byte of the patch into the ROM at path as one step: it checks, through the same
// open file, that the file is still a supported ROM long enough for every offset, then writes
// the whole span the patch touches with one write and waits until it is on the disk. The file
// is never created, lengthened or shortened, and is locked against other copies of the
// program for the whole step. Throws RomError when the file cannot be opened, checked or
// written; the message says whether the file is as it was or may have been left changed.
// nativePath is path in the system's encoding (QFile::encodeName), converted once by the
// caller; the other form converts it on each call.
// With replaced, the span's bytes as they were before the write are put there. With expected,
// the span is written only if it holds exactly those bytes now: otherwise nothing is written
// and the call returns false.
bool writePatch(const QString& path, const QByteArray& nativePath, const RomPatch& patch,
                QByteArray* replaced = nullptr, const QByteArray* expected = nullptr);
void writePatch(const QString& path, const RomPatch& patch);

// The length bytes from offset first of the ROM at path. Opens the file read-only, checks
// through that open file that it is a supported ROM long enough for every edit, reads the span
// with one positioned read and never writes. Throws RomError, with the same reasons as
// writePatch, when the file cannot be opened, checked or read.
QByteArray readRomSpan(const QString& path, RomOffset first, qint64 length);

// The longest span readRomSpan reads: the signature byte and the span must lie within it.
inline constexpr std::int64_t kRomSpanLimit = 4096;

// The same read into the caller's buffer, with path also in the system's encoding (as for
// writePatch): nothing is allocated or copied. Returns where the span starts in buffer.
const char* readRomSpan(const QString& path, const QByteArray& nativePath, RomOffset first,
                        qint64 length, std::array<char, kRomSpanLimit>& buffer);

// The most a ROM image may hold for readRomImage: far more than any cartridge of the game, and
// the most an IPS patch can address.
inline constexpr std::int64_t kMaxRomImageSize = std::int64_t{16} * 1024 * 1024;

// Why checkRomFile gives OpenFailed for path: the system's reason, or that no path was given or
// that it names a folder. Empty when the file can be opened.
QString openFailureReason(const QString& path);

// Every byte of the ROM at path, for making a patch of an edit instead of writing it. The file
// must pass the same checks as an edit (a regular file, long enough for every offset, with the
// signature byte); it is opened read-only and never changed. Throws RomError otherwise, or when
// the file is larger than kMaxRomImageSize.
QByteArray readRomImage(const QString& path);

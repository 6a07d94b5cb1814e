#pragma once

#include "endzone_side.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <cstdint>
#include <vector>

// One byte of an end zone letter: the number of a background tile of the field graphics.
using TileCode = std::uint8_t;

// One index into the NES master palette.
using PaletteCode = std::uint8_t;

// The empty tile: every position of a name area that shows no part of a letter.
inline constexpr TileCode BlankTile = 0x02;

// The longest name an end zone can show: nine big letters.
inline constexpr int kMaxNameLength = 9;

// A zero-based byte offset from the first byte of the ROM file, iNES header included.
using RomOffset = qint64;

// One byte that an edit puts into the ROM.
struct BytePatch {
    RomOffset offset;
    std::uint8_t value;

    friend bool operator==(const BytePatch&, const BytePatch&) = default;
};

// Every byte of one edit. The file writer puts them all in place at once, or none of them.
using RomPatch = std::vector<BytePatch>;

// What the signature check says of a chosen file.
enum class CheckResult {
    Supported,    // the signature byte is there
    NotSupported, // the file was found but holds no signature byte (or does not exist)
    OpenFailed,   // the file could not be opened (no path, a folder, no permission)
};

// What checking a chosen file found, and why a file that is not Supported cannot be edited.
struct RomCheck {
    CheckResult result = CheckResult::OpenFailed;
    // For OpenFailed: why, in a few words: "it is a folder", or the system's reason.
    QString whyNotOpened;
    // Unless Supported: the one line that tells a user which file cannot be edited and why:
    // "Could not read "tsb.nes": it is not a Tecmo Super Bowl rom."
    QString refusal;
    // For Supported: what opening the ROM found and mended or could not use, one line each, for
    // the user to read once: a change half written when QOB was stopped and now put back, a
    // damaged history.
    QStringList notices;
};

// One change written to the ROM: the span it covers and the span's bytes before and after.
struct RomChange {
    RomOffset first = 0;
    QByteArray before;
    QByteArray after;
};

// One edit worked out but not yet written: every byte it puts into the ROM and the text that
// confirms it. The window and the command line both write (or hand out as a patch) exactly
// these bytes and show exactly this text.
struct RomEdit {
    RomPatch patch; // empty when the edit changes nothing
    QString confirmation;
};

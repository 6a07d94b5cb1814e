#pragma once

#include "game/endzone_readout.h"
#include "game/rom_check.h"
#include "game/rom_types.h"
#include "history/change_ports.h"
#include "storage/native_file.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <vector>

// How bytes reach the ROM file: every read and write of the program goes through here, each
// with one open of the file, the checks that it is still a supported ROM, and one positioned
// read. Where the bytes lie is the layout's business (game/rom_layout.h).

// How long a step waits for another copy of the program to finish with the ROM or its journal:
// long enough for any edit (a few writes and syncs), short enough that the window never seems
// to hang.
inline constexpr std::chrono::milliseconds kLockWait{2000};

// Every edit's bytes lie within one block of this size, aligned to it (see writePatch).
inline constexpr std::int64_t kEditBlockSize = 512;

// The longest span readRomSpan reads: the signature byte and the span must lie within it, so
// that one read fetches both.
inline constexpr std::int64_t kRomSpanLimit = 4096;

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
    std::string whyNotOpened;
    // Unless Supported: the one line that tells a user which file cannot be edited and why:
    // "Could not read "tsb.nes": it is not a Tecmo Super Bowl rom."
    std::string refusal;
    // For Supported: what opening the ROM found and mended or could not use, one line each, for
    // the user to read once: a change half written when QOB was stopped and now put back, a
    // damaged history.
    std::vector<std::string> notices;
};

// Whether the file at path is a ROM this program edits, from one open of the file that never
// creates or changes it. A file is Supported when it holds the signature byte; for any other
// the refusal gives the reason every read would give (not a regular file, too short, no
// signature, the system's), and for OpenFailed whyNotOpened gives it in a few words: the
// system's, or that no path was given or that it names a folder.
RomCheck checkRom(const std::filesystem::path& path);

// Puts every byte of the patch into the ROM at path as one step: it checks, through the same
// open file, that the file is still a supported ROM long enough for every offset, then writes
// the whole span the patch touches with one write and waits until it is on the disk. The file
// is never created, lengthened or shortened, and is locked against other copies of the
// program for the whole step. Throws RomError when the file cannot be opened, checked or
// written; the message says whether the file is as it was or may have been left changed.
// When change is given it receives the span and its bytes before and after, from the same
// read that checked the file; it stays empty when the patch is empty or changes no byte.

void writePatch(const std::filesystem::path& path, const RomPatch& patch,
                RomChange* change = nullptr);

// Writes to over the span at first in the same one step as writePatch, but only if the span
// holds exactly from now. Returns false, having written nothing, when it holds anything else.
// Throws RomError like writePatch.
bool rewriteSpan(const std::filesystem::path& path, RomOffset first, BytesView from, BytesView to);

// The ROM opened, checked and locked for one step of the editor, with every byte of
// kEndzonesSpan read by one read: for Read a shared lock (other readers may read meanwhile),
// for Change an exclusive one, which keeps every other copy of the program out until it goes.
// Throws RomError like readRomSpan, and for Change with writePatch's words ("Could not
// change ...").
class LockedRom : public RomPort {
public:
    enum class Purpose { Read, Change };
    LockedRom(const std::filesystem::path& path, Purpose purpose);
    // The same through a file already open at path (for writing, for Change).
    LockedRom(NativeFile&& file, const std::filesystem::path& path, Purpose purpose);
    ~LockedRom() override;
    LockedRom(const LockedRom&) = delete;
    LockedRom& operator=(const LockedRom&) = delete;

    // The end zones' bytes, as read and as written since.
    const Bytes& endzones() const override { return m_endzones; }

    // Writes every change's after-bytes at its offset, one write each (each within one
    // 512-byte block of the end zones), then waits until all are on the disk: all of them or,
    // when a write or the sync fails, none. Throws RomError then, with the file as it was, or
    // with fileUnsure() when putting the old bytes back failed too.
    void write(const std::vector<RomChange>& changes) override;

    // Every byte of the file, as readRomImage reads them, through this open file.
    Bytes image();

private:
    LockedRom(NativeFile&& file, const std::filesystem::path& path, Purpose purpose, bool opened);

    NativeFile m_file;
    std::filesystem::path m_path;
    Bytes m_endzones;
};

// The ROM at path opened once and checked as checkRom checks it, the open file kept for the
// step that follows: for Change, opened for writing where the system allows it. A file that is
// not Supported is closed again. path must outlive it.
class CheckedRom {
public:
    CheckedRom(const std::filesystem::path& path, LockedRom::Purpose purpose);
    ~CheckedRom();
    CheckedRom(const CheckedRom&) = delete;
    CheckedRom& operator=(const CheckedRom&) = delete;

    // What the check found (once: it is handed over).
    RomCheck takeCheck() { return std::move(m_check); }
    // Whether the file is open for writing.
    bool writable() const { return m_open && m_writable; }
    // The ROM locked and read for purpose through the file opened here, or, when there is none
    // left (or it cannot be written and purpose is Change), through a new open. Throws RomError
    // like LockedRom.
    std::unique_ptr<LockedRom> lock(LockedRom::Purpose purpose);

private:
    NativeFile m_file;
    const std::filesystem::path& m_path;
    bool m_open = false; // m_file is open, and not yet handed to a LockedRom
    bool m_writable = false;
    RomCheck m_check;
};

// Fills into with the bytes from offset first of the ROM at path. Opens the file read-only,
// checks through that open file that it is a supported ROM long enough for every edit, reads
// the span with one positioned read and never writes. Throws RomError, with the same reasons
// as writePatch, when the file cannot be opened, checked or read.
void readRomSpan(const std::filesystem::path& path, RomOffset first, std::span<char> into);

// Every byte of the ROM at path, for making a patch of an edit instead of writing it. The file
// must pass the same checks as an edit (a regular file, long enough for every offset, with the
// signature byte); it is opened read-only and never changed. Throws RomError otherwise, or when
// the file is larger than kMaxRomImageSize.
Bytes readRomImage(const std::filesystem::path& path);

// Reads both end zones' names and colours from the ROM at path. Opens the file once, read-only,
// reads the one region that holds both sides' bytes in a single read, and never writes. Throws
// RomError, with the same one-line messages as the writers, when the file cannot be opened, is
// not a regular file, is too short or holds no signature.
RomReadout readEndzones(const std::filesystem::path& path);

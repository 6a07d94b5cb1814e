#include "rom_file.h"

#include "native_file.h"
#include "rom_error.h"

#include <QByteArray>
#include <QDir>

#include <algorithm>

namespace {

QString shown(const QString& path) {
    return QDir::toNativeSeparators(path);
}

// "Could not change ..." for an edit, "Could not read ..." for a readout.
[[noreturn]] void refuse(const QString& path, NativeFile::Access access, const QString& why) {
    const QString verb =
        access == NativeFile::Access::Read ? QStringLiteral("read") : QStringLiteral("change");
    throw RomError(QStringLiteral("Could not %1 \"%2\": %3.").arg(verb, shown(path), why));
}

QString tooShort() {
    return QStringLiteral("the file is too short to be a Tecmo Super Bowl rom");
}

// Opens the ROM at path and checks, through that same open file, that it is still a supported
// ROM long enough for every offset the program reads or writes. Throws RomError otherwise.
void openSupportedRom(NativeFile& file, const QString& path, NativeFile::Access access) {
    if (!file.open(path, access))
        refuse(path, access, file.errorString());
    NativeFile::Status status;
    if (!file.status(status))
        refuse(path, access, file.errorString());
    if (!status.regular)
        refuse(path, access, QStringLiteral("it is not a regular file"));
    if (status.size < kEditableRomSize)
        refuse(path, access, tooShort());
    unsigned char signature = 0;
    if (file.readAt(SignatureOffset, &signature, 1) != 1)
        refuse(path, access, file.errorString());
    if (signature != SignatureByte)
        refuse(path, access, QStringLiteral("it is not a Tecmo Super Bowl rom"));
}

} // namespace

CheckResult checkRomFile(const QString& path) {
    if (path.isEmpty())
        return CheckResult::OpenFailed;
    NativeFile file;
    if (!file.open(path, NativeFile::Access::Read))
        return file.notFound() ? CheckResult::NotSupported : CheckResult::OpenFailed;
    NativeFile::Status status;
    if (!file.status(status) || status.directory)
        return CheckResult::OpenFailed;
    if (!status.regular)
        return CheckResult::NotSupported;
    unsigned char byte = 0;
    const auto read = file.readAt(SignatureOffset, &byte, 1);
    if (read < 0)
        return CheckResult::OpenFailed;
    return read == 1 && byte == SignatureByte ? CheckResult::Supported : CheckResult::NotSupported;
}

void writePatch(const QString& path, const RomPatch& patch) {
    if (patch.empty())
        return;
    constexpr auto access = NativeFile::Access::ReadWrite;
    NativeFile file;
    openSupportedRom(file, path, access);

    // Every edit lies within 0x2C41E to 0x2CDD1, one 4 KiB page: read that span, patch it in
    // memory and write it back with a single write, so that the file holds either all the old
    // bytes or all the new ones.
    const auto [low, high] =
        std::minmax_element(patch.begin(), patch.end(), [](const BytePatch& a, const BytePatch& b) {
            return a.offset < b.offset;
        });
    const RomOffset first = low->offset;
    const std::int64_t length = high->offset - first + 1;
    QByteArray span(length, '\0');
    const auto read = file.readAt(first, span.data(), length);
    if (read < 0)
        refuse(path, access, file.errorString());
    if (read != length)
        refuse(path, access, tooShort());
    const QByteArray original = span;
    for (const BytePatch& byte : patch)
        span[byte.offset - first] = static_cast<char>(byte.value);

    const auto written = file.writeAt(first, span.constData(), length);
    if (written < 0)
        refuse(path, access, file.errorString());
    if (written != length) {
        // A write cut short (a full disk, a file size limit) put only the first bytes in place:
        // put the old ones back so that the ROM is not left half changed.
        const QString reason =
            written == 0
                ? QStringLiteral("no bytes could be written")
                : QStringLiteral("only %1 of %2 bytes could be written").arg(written).arg(length);
        file.writeAt(first, original.constData(), written);
        refuse(path, access, reason);
    }
    if (!file.sync())
        refuse(path, access, file.errorString());
}

QByteArray readRomSpan(const QString& path, RomOffset first, qint64 length) {
    constexpr auto access = NativeFile::Access::Read;
    NativeFile file;
    openSupportedRom(file, path, access);
    QByteArray span(length, '\0');
    const auto read = file.readAt(first, span.data(), length);
    if (read < 0)
        refuse(path, access, file.errorString());
    if (read != length)
        refuse(path, access, tooShort());
    return span;
}

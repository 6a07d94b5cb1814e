#include "storage/journal_file_name.h"

#include <QCryptographicHash>
#include <QString>

std::filesystem::path journalFileName(const std::filesystem::path& romPath) {
    const QByteArray hash =
        QCryptographicHash::hash(QString::fromStdU16String(romPath.u16string()).toUtf8(),
                                 QCryptographicHash::Sha256)
            .toHex()
            .left(16);
    std::filesystem::path name = romPath.filename();
    const std::string suffix = "-" + hash.toStdString() + ".journal";
    // Every file system QOB runs on takes names of up to 255 bytes (Linux) or UTF-16 units
    // (Windows): a longer ROM name is cut, whole characters at a time, to leave room for the
    // hash, which alone tells two ROMs apart.
    constexpr std::size_t kLongestName = 255;
    if (name.native().size() + suffix.size() > kLongestName) {
        QString text = QString::fromStdU16String(name.u16string());
        const auto length = [](const QString& part) {
            return std::size_t(std::filesystem::path::preferred_separator == '\\'
                                   ? part.size()
                                   : part.toUtf8().size());
        };
        while (!text.isEmpty() && length(text) + suffix.size() > kLongestName)
            text.chop(text.size() > 1 && text.back().isLowSurrogate() ? 2 : 1);
        name = std::filesystem::path(text.toStdU16String());
    }
    name += suffix;
    return name;
}

/*
 * Formats a ROM's size, its CRC-32 and SHA-1 with and without the header, and the iNES header's
 * sizes and mapper, either as word-tab-value lines or as a JSON object. Both forms use crcText, so
 * the checksums read the same in each.
 */
#include "identity_text.h"

#include <QJsonValue>
#include <QStringList>

namespace {

QString crcText(quint32 crc) {
    // Gives eight lower-case hex digits, padded with zeros: a CRC of 0x3B gives "0000003b".
    return QStringLiteral("%1").arg(crc, 8, 16, QLatin1Char('0'));
}

} // namespace

QString identityLines(const RomIdentity& identity) {
    const QString none = QStringLiteral("(none)");
    const auto& header = identity.header;
    // A list rather than a map keeps the fields in the printed order; when there is no header, its
    // three fields give "(none)".
    const QList<std::pair<QString, QString>> fields{
        {QStringLiteral("size"), QString::number(identity.fileSize)},
        {QStringLiteral("crc32"), crcText(identity.crc32)},
        {QStringLiteral("sha1"), QString::fromLatin1(identity.sha1)},
        {QStringLiteral("crc32-without-header"), crcText(identity.crc32WithoutHeader)},
        {QStringLiteral("sha1-without-header"), QString::fromLatin1(identity.sha1WithoutHeader)},
        {QStringLiteral("prg-rom"), header ? QString::number(header->programRomSize) : none},
        {QStringLiteral("chr-rom"), header ? QString::number(header->characterRomSize) : none},
        {QStringLiteral("mapper"), header ? QString::number(header->mapper) : none},
    };
    QString lines;
    for (const auto& [word, value] : fields)
        lines += word + u'\t' + value + u'\n';
    return lines;
}

QJsonObject identityJson(const RomIdentity& identity) {
    // Stays null unless the file has a header.
    QJsonValue header(QJsonValue::Null);
    if (identity.header)
        header = QJsonObject{
            {QStringLiteral("prgRomSize"), qint64{identity.header->programRomSize}},
            {QStringLiteral("chrRomSize"), qint64{identity.header->characterRomSize}},
            {QStringLiteral("mapper"), identity.header->mapper},
        };
    return QJsonObject{
        {QStringLiteral("size"), qint64{identity.fileSize}},
        {QStringLiteral("crc32"), crcText(identity.crc32)},
        {QStringLiteral("sha1"), QString::fromLatin1(identity.sha1)},
        {QStringLiteral("crc32WithoutHeader"), crcText(identity.crc32WithoutHeader)},
        {QStringLiteral("sha1WithoutHeader"), QString::fromLatin1(identity.sha1WithoutHeader)},
        {QStringLiteral("header"), header},
    };
}

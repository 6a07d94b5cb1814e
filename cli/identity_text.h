#pragma once

#include "game/rom_identity.h"

#include <QJsonObject>
#include <QString>

// A ROM's identity as qob-cli show prints it after the end zones.
//
// As lines, a word and its value separated by a tab: "size" (bytes), "crc32" (8 hex digits),
// "sha1" (40), "crc32-without-header", "sha1-without-header", then "prg-rom" and "chr-rom"
// (bytes) and "mapper" from the iNES header, each "(none)" when the file has no header. Hex
// digits are lower case.
QString identityLines(const RomIdentity& identity);

// As the JSON member "file": {"size", "crc32", "sha1", "crc32WithoutHeader",
// "sha1WithoutHeader", "header"}, the checksums as the same texts as the lines, "header" null or
// {"prgRomSize", "chrRomSize", "mapper"}.
QJsonObject identityJson(const RomIdentity& identity);

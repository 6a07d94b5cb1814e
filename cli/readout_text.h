#pragma once

#include "game/endzone_readout.h"

#include <QJsonObject>
#include <QString>

// The end zone readout as qob-cli show prints it.
//
// As lines: one per side, left first, four fields separated by tabs: the side, the name, the
// colour and the palette code, e.g. "left\tBEARS\tlight blue\t0x21". Forms that stay the same
// for scripts: a name area that holds no name gives "(unreadable)" (no name can: names read back
// in upper case); a code that is not one of the twelve colours gives the colour "(unknown)";
// left colour bytes that disagree give the colour "(mixed)" and both codes, comma-separated,
// in the order they are written.
QString readoutLines(const RomReadout& readout);

// As a JSON object: {"left": {...}, "right": {...}}, each side with "name" (null when
// unreadable), "positions", "failedPositions", "colour" (null when unknown or mixed), "codes"
// (one text like "0x21" per colour byte) and "disagrees".
QJsonObject readoutJson(const RomReadout& readout);

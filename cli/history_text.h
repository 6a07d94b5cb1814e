#pragma once

#include "history/change_history.h"

#include <QJsonObject>
#include <QString>

// A ROM's history as qob-cli history prints it.
//
// As lines, one per change, oldest first, fields separated by tabs: the local time
// ("2026-12-13 17:05:02"); "edit" or "revert", followed by " (undone)" when the change was taken
// back; then four fields for every span it wrote: the side, "name" or "colour", and what the
// span held before and after, in the readout's words ("custom art", "BEARS", "light blue",
// "0x3B"). An edit wrote one span; a revert one for every end zone and part it put back. Why
// the history reaches back no further, when it says so, follows as a line of its own.
QString historyLines(const History& history);

// As one JSON object: {"changes": [...], "limit": the same line, or null}. Each change holds
// "time" (ISO 8601, UTC), "frontEnd" ("window" or "command line"), "revert", "undone", the
// "side", "part", "before" and "after" of its first span, and "spans": every span it wrote,
// each with "side", "part", "before" and "after".
QJsonObject historyJson(const History& history);

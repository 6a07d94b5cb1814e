#pragma once

#include <QString>

// The help panel's text: 24 lines, each ended by a carriage return and a line feed.
QString helpText();

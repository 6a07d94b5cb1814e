#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

// Of the drawable capitals, the one that is widest in the given font.
QChar widestDrawableCapital(const QFont& font);

// The width a name field can show without scrolling, in pixels.
int nameFieldTextWidth(const QLineEdit& field);

// The narrow label family at the largest size, no larger than the field's own font, in which
// a full name of the widest drawable capital fits the field without scrolling.
QFont nameFieldFont(const QLineEdit& field);

#pragma once

#include <QFont>
#include <QString>

class QLineEdit;

// Of the drawable capitals, the one that is widest in the given font.
QChar widestDrawableCapital(const QFont& font);

// The width a name field can show without scrolling, in pixels.
int nameFieldTextWidth(const QLineEdit& field);

// The narrow label family at the labels' size (or the field's own, if that is smaller), made
// smaller a quarter point at a time where a full name of the widest drawable capital would not
// fit the field without scrolling.
QFont nameFieldFont(const QLineEdit& field);

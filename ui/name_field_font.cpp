#include "name_field_font.h"

#include "appearance.h"
#include "editor/rom_editor.h"
#include "game/endzone_glyphs.h"

#include <QFontMetricsF>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionFrame>

namespace {

// The smallest size tried; below it nothing is readable anyway.
constexpr qreal kSmallestPointSize = 6.0;

// QLineEdit keeps this many pixels free inside its contents on the left and on the right.
constexpr int kLineEditMargin = 2;

// The width a full name of the given capital takes in the field: the text, the one pixel the
// field adds to it and the cursor, and whatever the glyphs overhang their advance.
qreal usedWidth(const QFont& font, QChar capital) {
    const QFontMetricsF metrics(font);
    const QString name(kMaxNameLength, capital);
    return metrics.horizontalAdvance(name) + 2 + qMax(0.0, -metrics.minLeftBearing()) +
           qMax(0.0, -metrics.minRightBearing());
}

} // namespace

QChar widestDrawableCapital(const QFont& font) {
    const QFontMetricsF metrics(font);
    QChar widest;
    qreal widestAdvance = -1;
    for (const QChar letter : QString::fromStdString(drawableCapitals())) {
        const qreal advance = metrics.horizontalAdvance(letter);
        if (advance > widestAdvance) {
            widest = letter;
            widestAdvance = advance;
        }
    }
    return widest;
}

int nameFieldTextWidth(const QLineEdit& field) {
    QStyleOptionFrame option;
    option.initFrom(&field);
    option.lineWidth =
        field.hasFrame() ? field.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &field)
                         : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    option.features = QStyleOptionFrame::None;
    const QRect contents =
        field.style()->subElementRect(QStyle::SE_LineEditContents, &option, &field);
    return contents.marginsRemoved(field.textMargins()).width() - 2 * kLineEditMargin;
}

QFont nameFieldFont(const QLineEdit& field) {
    QFont font = field.font();
    font.setFamily(appearance::narrowFamily());
    qreal size = qMin(font.pointSizeF(), appearance::kLabelPointSize);
    font.setPointSizeF(size);
    // The size tried first is the one the fields are drawn at wherever the names fit, so the
    // font loaded to measure it is the one that draws them.
    const int width = nameFieldTextWidth(field);
    const QChar widest = widestDrawableCapital(font);
    while (usedWidth(font, widest) > width && size > kSmallestPointSize) {
        size -= 0.25;
        font.setPointSizeF(size);
    }
    return font;
}

/*
 * Supplies the Windows side of the appearance functions. Colours come from the system, and the
 * narrow family is settled once: Arial Narrow if installed, otherwise the bundled Liberation Sans
 * Narrow files are registered and used. Only in that second case do labels also get a shared proxy
 * style that fills their text outlines with antialiasing. The window icon is left null.
 */
#include "appearance.h"

#include <QFontDatabase>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProxyStyle>
#include <QTextLayout>

#include <windows.h>

namespace appearance {

namespace {

const QString kStandIn = QStringLiteral("Liberation Sans Narrow");

// Draws item texts, a label's words among them, from the glyphs' outlines, laid out as the
// style lays them out: lines broken and aligned within the rectangle.
class OutlineTextStyle : public QProxyStyle {
public:
    void drawItemText(QPainter* painter, const QRect& rect, int flags, const QPalette& palette,
                      bool enabled, const QString& text,
                      QPalette::ColorRole textRole) const override {
        // Only the horizontal bits go to the layout; vertical alignment is applied by hand below,
        // because the layout stacks lines down from zero.
        QTextOption option(Qt::Alignment(flags & Qt::AlignHorizontal_Mask));
        option.setWrapMode((flags & Qt::TextWordWrap) != 0 ? QTextOption::WordWrap
                                                           : QTextOption::NoWrap);
        QTextLayout layout(text, painter->font());
        layout.setTextOption(option);
        layout.beginLayout();
        qreal height = 0;
        // Each line gets the full rectangle width and sits below the last, so height ends as the
        // block's total. For example, two 13-pixel lines give 26, and in a 40-pixel rectangle
        // AlignVCenter moves top down by 7.
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(rect.width());
            line.setPosition(QPointF(0, height));
            height += line.height();
        }
        layout.endLayout();
        qreal top = rect.top();
        if ((flags & Qt::AlignVCenter) != 0)
            top += (rect.height() - height) / 2;
        else if ((flags & Qt::AlignBottom) != 0)
            top += rect.height() - height;
        QPainterPath words;
        for (int index = 0; index < layout.lineCount(); ++index) {
            const QTextLine line = layout.lineAt(index);
            // naturalTextRect().left() carries the line's horizontal alignment offset, and adding
            // ascent turns the line's top into the baseline that addText expects.
            words.addText(QPointF(rect.left() + line.naturalTextRect().left(),
                                  top + line.y() + line.ascent()),
                          painter->font(), text.mid(line.textStart(), line.textLength()));
        }
        // The antialiasing hint is undone afterwards so it does not carry into the rest of the
        // widget's painting.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(words,
                          palette.brush(enabled ? QPalette::Active : QPalette::Disabled, textRole));
        painter->restore();
    }
};

} // namespace

QColor systemColour(SystemColour colour) {
    // The enum's values are the system colour indices, passed straight through; the macros take
    // the channels out of the returned COLORREF.
    const DWORD rgb = ::GetSysColor(static_cast<int>(colour));
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

QString narrowFamily() {
    // Arial Narrow comes with Office, not with Windows. Where it is missing, the program's own
    // copy of Liberation Sans Narrow, drawn to the same widths, takes its place.
    static const QString family = [] {
        const QString arialNarrow = QStringLiteral("Arial Narrow");
        if (QFontDatabase::hasFamily(arialNarrow))
            return arialNarrow;
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/qob/fonts/LiberationSansNarrow-Regular.ttf"));
        QFontDatabase::addApplicationFont(
            QStringLiteral(":/qob/fonts/LiberationSansNarrow-Bold.ttf"));
        return kStandIn;
    }();
    return family;
}

void setLabelFont(const QList<QLabel*>& labels) {
    QStyle* outlines = nullptr;
    // With Arial Narrow installed, labels keep their normal style. An empty list makes no style,
    // as there is no widget to own it.
    if (narrowFamily() == kStandIn && !labels.isEmpty()) {
        outlines = new OutlineTextStyle;
        // One style object serves every label. setStyle does not take ownership, so the first
        // label's parent deletes it.
        outlines->setParent(labels.first()->parentWidget()); // which keeps it
    }
    for (QLabel* label : labels) {
        label->setFont(labelFont());
        if (outlines != nullptr)
            label->setStyle(outlines);
    }
}

QIcon windowIcon() {
    return QIcon();
}

} // namespace appearance

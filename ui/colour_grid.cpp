/*
 * Builds two face buttons for every end zone colour, one per side, laid out in three columns in
 * each half of the window. A click calls pick with that side and colour. The buttons are kept in
 * colour order, left before right, so that tab order and current-colour marks can be set on them
 * after construction.
 */
#include "colour_grid.h"

#include "appearance.h"
#include "face_button.h"
#include "game/endzone_readout.h"

#include <QColor>

namespace {

using appearance::twips;

// What the window adds to each colour of kEndzoneColours, in the same order: the button's
// names in each half of the window and the colour its face shows.
struct ColourButtonLook {
    const char* left;
    const char* right;
    QColor face; // invalid: the system's active border colour
};

// Entry i describes kEndzoneColours[i]. The assertion below checks only the count, not the order.
const ColourButtonLook kColourButtons[] = {
    {"Command11", "Command25", QColor()},         // gray
    {"Command20", "Command3", QColor(0x00FFFF)},  // light blue
    {"Command18", "Command5", QColor(0xFF8000)},  // orange
    {"Command16", "Command7", QColor(0x008080)},  // teal
    {"Command12", "Command24", QColor(0x0000FF)}, // blue
    {"Command13", "Command23", QColor(0xFF0000)}, // red
    {"Command17", "Command6", QColor(0xFFFF00)},  // yellow
    {"Command19", "Command4", QColor(0x000080)},  // dark blue
    {"Command21", "Command2", QColor(0x800000)},  // dark red
    {"Command22", "Command1", QColor(0x808000)},  // gold
    {"Command14", "Command9", QColor(0x800080)},  // purple
    {"Command15", "Command8", QColor(0x008000)},  // green
};
static_assert(std::size(kColourButtons) == kEndzoneColours.size(),
              "one button look for each end zone colour");

// Positions and sizes are in twips and become pixels through twips(). For example, colour index 4
// is column 1, row 1. Its left button's x is 120+420=540, which becomes 36 px, and its y is
// 1860+360=2220, which becomes 148 px. Its size is 435 x 375, which becomes 29 x 25 px. Since each
// step is 15 twips less than the button's size, neighbouring buttons overlap by one pixel.
constexpr int kColumns = 3;
constexpr int kLeftColumn = 120;
constexpr int kRightColumn = 1740;
constexpr int kColumnStep = 420;
constexpr int kFirstRow = 1860;
constexpr int kRowStep = 360;
constexpr int kButtonWidth = 435;
constexpr int kButtonHeight = 375;

} // namespace

ColourGrid::ColourGrid(QWidget* window, const Pick& pick) {
    for (std::size_t i = 0; i < kEndzoneColours.size(); ++i) {
        const EndzoneColour* const colour = &kEndzoneColours[i];
        const ColourButtonLook& look = kColourButtons[i];
        // The system colour is read here, once per construction.
        const QColor face = look.face.isValid()
                                ? look.face
                                : appearance::systemColour(appearance::SystemColour::ActiveBorder);
        // Row-major order: index 4 gives column 4%3=1 and row 4/3=1.
        const int column = static_cast<int>(i % kColumns);
        const int row = static_cast<int>(i / kColumns);
        for (const EndzoneSide side : kEndzoneSides) {
            auto* widget = new FaceButton(window);
            widget->setObjectName(
                QString::fromLatin1(side == EndzoneSide::Left ? look.left : look.right));
            widget->setAccessibleName(QString::fromLatin1(colour->name));
            widget->setToolTip(QStringLiteral("%1 (%2)").arg(
                QString::fromLatin1(colour->name),
                QString::fromStdString(paletteCodeText(colour->code))));
            const int x =
                (side == EndzoneSide::Left ? kLeftColumn : kRightColumn) + column * kColumnStep;
            widget->setGeometry(twips(x), twips(kFirstRow + row * kRowStep), twips(kButtonWidth),
                                twips(kButtonHeight));
            widget->setFace(face);
            // The lambda copies pick and side and keeps a pointer into kEndzoneColours rather than
            // a copy. Giving window as the context drops the connection when the window is
            // destroyed.
            QObject::connect(widget, &QPushButton::clicked, window,
                             [pick, side, colour] { pick(side, *colour); });
            m_buttons.append({side, colour, widget});
        }
    }
}

QList<QWidget*> ColourGrid::buttons() const {
    QList<QWidget*> widgets;
    for (const Button& button : m_buttons)
        widgets.append(button.widget);
    return widgets;
}

// The chain is the left name, left save and left buttons, then the same three for the right. With
// 12 colours that is 28 widgets joined by 27 pairwise calls.
void ColourGrid::setTabOrder(QWidget* leftName, QWidget* leftSave, QWidget* rightName,
                             QWidget* rightSave) const {
    QList<QWidget*> order;
    for (const EndzoneSide side : kEndzoneSides) {
        if (side == EndzoneSide::Left)
            order.append({leftName, leftSave});
        else
            order.append({rightName, rightSave});
        for (const Button& button : m_buttons)
            if (button.side == side)
                order.append(button.widget);
    }
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

// For each side, the button whose kEndzoneColours entry equals that side's colour in the readout
// is marked and every other button is unmarked.
void ColourGrid::markCurrent(const RomReadout& readout) {
    for (const Button& button : m_buttons)
        button.widget->setCurrent(readout.side(button.side).colour.colour == button.colour);
}

// Unmarks every button on both sides.
void ColourGrid::clearMarks() {
    for (const Button& button : m_buttons)
        button.widget->setCurrent(false);
}

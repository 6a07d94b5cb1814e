#pragma once

#include "game/endzone_colours.h"
#include "game/rom_types.h"

#include <QList>

#include <functional>

class FaceButton;
class QWidget;
struct RomReadout;

// The twelve colour buttons of each end zone, three to a row under its name: each one shows
// its colour as its face and gives that colour to its end zone when clicked. It also marks the
// button of the colour each end zone has now.
class ColourGrid {
public:
    using Pick = std::function<void(EndzoneSide, const EndzoneColour&)>;

    // Creates the 24 buttons on window, row by row, the left one of each pair first; pick runs
    // on every click.
    ColourGrid(QWidget* window, const Pick& pick);

    QList<QWidget*> buttons() const;

    // Tab goes down the left half, then down the right half, as the eye reads the window: each
    // half's name field and SAVE button, then its colour buttons.
    void setTabOrder(QWidget* leftName, QWidget* leftSave, QWidget* rightName,
                     QWidget* rightSave) const;

    // Marks the button of each end zone's colour as the ROM holds it; a colour that is not one
    // of the twelve, or left bytes that disagree, mark none.
    void markCurrent(const RomReadout& readout);
    void clearMarks();

private:
    struct Button {
        EndzoneSide side;
        const EndzoneColour* colour;
        FaceButton* widget;
    };

    QList<Button> m_buttons;
};

#pragma once

#include "endzone_readout.h"
#include "rom_editor.h"

#include <QUndoCommand>

// One change the window wrote into the ROM, as the Edit menu keeps it: the end zone and what of
// it, and the span of bytes with what it held before and after. Its text names it in the menu
// ("Left Endzone Name", "Right Endzone Color").
class EndzoneChangeCommand : public QUndoCommand {
public:
    enum class Step { Undo, Redo };

    EndzoneChangeCommand(EndzoneSide side, EndzonePart part, RomChange change);

    // Puts the bytes from before the change (Undo) or after it (Redo) into the ROM, only while
    // the span holds exactly the other ones. Returns false, writing nothing, when it holds
    // anything else; throws RomError when the file cannot be changed.
    bool write(const RomEditor& editor, Step step) const;

    // The confirmation of a step that was written, with what the end zone holds now (nullptr
    // when that could not be read): "The left endzone name has been changed back to BEARS."
    QString confirmation(Step step, const EndzoneReadout* now) const;

    // Why a step wrote nothing: the span no longer holds what the history left there.
    QString refusal(Step step) const;

    EndzoneSide side() const { return m_side; }

    // The file is written before the stack moves (see write()), so that a step that fails leaves
    // the history where it was; moving the stack has nothing more to do.
    void undo() override {}
    void redo() override {}

private:
    QString subject() const;

    EndzoneSide m_side;
    EndzonePart m_part;
    RomChange m_change;
};

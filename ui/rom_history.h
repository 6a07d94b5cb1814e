#pragma once

#include "endzone_change_command.h"

#include <QObject>
#include <QUndoStack>

class QAction;
class RomEditor;

// The changes the window has written into the open ROM, for Edit > Undo and Redo. Each step
// writes through the editor, and only moves the history once its bytes are in the file: a step
// that is refused or fails leaves the history as it was. Emptied when another ROM is opened.
class RomHistory : public QObject {
    Q_OBJECT

public:
    explicit RomHistory(RomEditor& editor, QObject* parent = nullptr);

    // Gives the Edit menu's two items their keys, their texts (which name the change they would
    // take back or make again) and their enabled states, and makes them undo and redo.
    void attach(QAction* undo, QAction* redo);

    // Keeps a change that was just written. One that left every byte as it was is not kept.
    void record(EndzoneSide side, EndzonePart part, const RomChange& change);

    void undo();
    void redo();
    void clear();

signals:
    // After each undo or redo: the text that confirms it or says why nothing was written.
    void stepped(const QString& message);

private:
    void step(EndzoneChangeCommand::Step step);

    RomEditor& m_editor;
    QUndoStack m_stack;
};

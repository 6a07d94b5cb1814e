#pragma once

#include "history_change_command.h"

#include <QObject>
#include <QStringList>
#include <QUndoStack>

class QAction;
class RomEditor;

// The open ROM's history as the Edit menu and the History window show it: a stack that the
// editor's history fills after every open, edit and step. The editor writes every change and
// keeps the history; each undo or redo asked for here (an Edit menu item, a click on a line of
// the History window) is one step through the editor, and the stack is filled again from the
// editor's history afterwards, so that a step that is refused or fails leaves it as it was.
class RomHistory : public QObject {
    Q_OBJECT

public:
    explicit RomHistory(RomEditor& editor, QObject* parent = nullptr);

    // Gives the Edit menu's two items their keys, their texts (which name the change they would
    // take back or make again) and their enabled states, and makes them undo and redo.
    void attach(QAction* undo, QAction* redo);

    // Fills the stack from the editor's history, with nothing written.
    void sync();
    // Empties the stack, for when no ROM is open to edit.
    void clear();

    void undo();
    void redo();
    // Puts back what QOB first found in every span it changed, as one change of the history.
    void revertToOriginal();

    QUndoStack* stack() { return &m_stack; }
    // Why the history reaches back no further than its first change; empty when nothing limits
    // it.
    const QString& limit() const { return m_limit; }

signals:
    // After each undo, redo or revert: the text that confirms it or says why nothing was written.
    // Steps taken together by one click in the History window give one line each, up to the one
    // that was refused or failed.
    void stepped(const QString& message);
    // After the stack was filled again.
    void synced();

private:
    void moveTo(int index);
    void step(HistoryChangeCommand::Step how);
    void finishSteps();

    RomEditor& m_editor;
    QUndoStack m_stack;
    QString m_limit;
    bool m_syncing = false;   // the stack is being filled: its commands write nothing
    bool m_fromMenu = false;  // the steps under way were asked for by a menu item
    bool m_finishing = false; // the end of a click's steps is already on its way
    bool m_stopped = false;   // a step was refused or failed: the rest write nothing
    QStringList m_messages;   // what the steps under way said
};

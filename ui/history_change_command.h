#pragma once

#include "history/change_history.h"

#include <QUndoCommand>

#include <functional>

// One change in the open ROM's history as the Edit menu and the History window show it. The
// menu names it as the history does ("Left Endzone Name", "Revert to Original"); the History
// window adds when it was made, in local time ("Left Endzone Name, 17:05", with the date
// before the time for a change made on another day).
//
// The change itself is written by the editor: undo() and redo() hand the step to the function
// given, which decides whether it is a step the user asked for or the stack being brought in
// line with the history.
class HistoryChangeCommand : public QUndoCommand {
public:
    enum class Step { Undo, Redo };

    HistoryChangeCommand(const HistoryChange& change, std::function<void(Step)> step);

    // When a change was made, as its line in the History window gives it.
    static QString timeText(const QDateTime& time);

    void undo() override { m_step(Step::Undo); }
    void redo() override { m_step(Step::Redo); }

private:
    std::function<void(Step)> m_step;
};

#include "rom_history.h"

#include "base/rom_error.h"
#include "editor/rom_editor.h"

#include <QAction>

#include <utility>

RomHistory::RomHistory(RomEditor& editor, QObject* parent)
    : QObject(parent), m_editor(editor), m_stack(this) {}

void RomHistory::attach(QAction* undo, QAction* redo) {
    undo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    const auto follow = [this](QAction* action, const QString& verb, auto canChanged,
                               auto textChanged, bool can, const QString& text) {
        const auto setText = [action, verb](const QString& change) {
            action->setText(change.isEmpty() ? verb : verb + u' ' + change);
        };
        setText(text);
        action->setEnabled(can);
        connect(&m_stack, canChanged, action, &QAction::setEnabled);
        connect(&m_stack, textChanged, action, setText);
    };
    follow(undo, QStringLiteral("&Undo"), &QUndoStack::canUndoChanged, &QUndoStack::undoTextChanged,
           m_stack.canUndo(), m_stack.undoText());
    follow(redo, QStringLiteral("&Redo"), &QUndoStack::canRedoChanged, &QUndoStack::redoTextChanged,
           m_stack.canRedo(), m_stack.redoText());
    connect(undo, &QAction::triggered, this, &RomHistory::undo);
    connect(redo, &QAction::triggered, this, &RomHistory::redo);
}

void RomHistory::sync() {
    const History& history = m_editor.history();
    m_syncing = true;
    m_stack.clear();
    for (const HistoryChange& change : history.changes)
        m_stack.push(new HistoryChangeCommand(
            change, [this](HistoryChangeCommand::Step how) { step(how); }));
    m_stack.setIndex(static_cast<int>(history.done));
    m_syncing = false;
    m_limit = QString::fromStdString(history.limit);
    emit synced();
}

void RomHistory::clear() {
    m_syncing = true;
    m_stack.clear();
    m_syncing = false;
    m_limit.clear();
    emit synced();
}

void RomHistory::undo() {
    if (m_stack.canUndo())
        moveTo(m_stack.index() - 1);
}

void RomHistory::redo() {
    if (m_stack.canRedo())
        moveTo(m_stack.index() + 1);
}

void RomHistory::revertToOriginal() {
    QString message;
    try {
        message = QString::fromStdString(m_editor.revertToOriginal().message);
    } catch (const RomError& error) {
        // The file is as it was: the same words as an edit that could not be written.
        message = QString::fromStdString(error.message());
    }
    sync();
    emit stepped(message);
}

void RomHistory::moveTo(int index) {
    m_fromMenu = true;
    m_stack.setIndex(index);
    m_fromMenu = false;
    finishSteps();
}

// One command's undo() or redo(): a step through the editor, unless the stack is only being
// filled or an earlier step of the same move was refused or failed.
void RomHistory::step(HistoryChangeCommand::Step how) {
    if (m_syncing || m_stopped)
        return;
    if (!m_fromMenu && !m_finishing) {
        // A click in the History window moves the stack from inside the window's own handling
        // of the click; the stack is filled again once that is over.
        m_finishing = true;
        QMetaObject::invokeMethod(this, &RomHistory::finishSteps, Qt::QueuedConnection);
    }
    try {
        const StepOutcome outcome =
            how == HistoryChangeCommand::Step::Undo ? m_editor.undo() : m_editor.redo();
        m_messages << QString::fromStdString(outcome.message);
        m_stopped = !outcome.written;
    } catch (const RomError& error) {
        // The file is as it was: the same words as an edit that could not be written.
        m_messages << QString::fromStdString(error.message());
        m_stopped = true;
    }
}

void RomHistory::finishSteps() {
    m_finishing = false;
    m_stopped = false;
    const QStringList messages = std::exchange(m_messages, {});
    sync();
    if (!messages.isEmpty())
        emit stepped(messages.join(u'\n'));
}

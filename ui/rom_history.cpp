#include "rom_history.h"

#include "endzone_reader.h"
#include "rom_editor.h"
#include "rom_error.h"

#include <QAction>

#include <optional>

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

void RomHistory::record(EndzoneSide side, EndzonePart part, const RomChange& change) {
    if (change.before == change.after)
        return;
    m_stack.push(new EndzoneChangeCommand(side, part, change));
}

void RomHistory::undo() {
    step(EndzoneChangeCommand::Step::Undo);
}

void RomHistory::redo() {
    step(EndzoneChangeCommand::Step::Redo);
}

void RomHistory::clear() {
    m_stack.clear();
}

void RomHistory::step(EndzoneChangeCommand::Step step) {
    using Step = EndzoneChangeCommand::Step;
    const int index = step == Step::Undo ? m_stack.index() - 1 : m_stack.index();
    const auto* command = static_cast<const EndzoneChangeCommand*>(m_stack.command(index));
    if (!command)
        return;
    try {
        if (!command->write(m_editor, step)) {
            emit stepped(command->refusal(step));
            return;
        }
    } catch (const RomError& error) {
        // The file is as it was: the same words as an edit that could not be written.
        emit stepped(error.message());
        return;
    }
    if (step == Step::Undo)
        m_stack.undo();
    else
        m_stack.redo();
    // What the end zone holds now, as the readout reads it; the change itself is in the file
    // even when the file cannot be read back.
    std::optional<EndzoneReadout> now;
    try {
        now = readEndzones(m_editor.RomPath()).side(command->side());
    } catch (const RomError&) {
    }
    emit stepped(command->confirmation(step, now ? &*now : nullptr));
}

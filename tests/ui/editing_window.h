#pragma once

#include "main_window_fixture.h"

#include <QLineEdit>
#include <QtTest>

// An action's text and whether it can be chosen, in one line: "&Undo Left Endzone Name (on)".
inline QString shownAction(const QAction* action) {
    return action->text() + (action->isEnabled() ? " (on)" : " (off)");
}

// A main window driven as a user drives it: a click on a button, text typed into a field and
// its SAVE clicked, or a key pressed on the widget that has the focus.
struct EditingWindow : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;

    void click(const char* button) { QTest::mouseClick(find(button), Qt::LeftButton); }
    void save(const char* field, const QString& text) {
        auto* edit = find<QLineEdit>(field);
        edit->clear();
        QTest::keyClicks(edit, text);
        click(field == QString("Text1") ? "Command10" : "Command26");
    }
    // One change as a table row names it: "Command20" clicks that button, "Text1 bears" saves
    // the name after the field's name.
    void make(const QString& step) {
        const QStringList parts = step.split(' ');
        if (parts.size() > 1)
            save(qPrintable(parts[0]), step.mid(parts[0].size() + 1));
        else
            click(qPrintable(step));
    }
    void press(const QKeySequence& keys) {
        QWidget* target = QApplication::focusWidget();
        QTest::keySequence(target ? target : &form, keys);
    }
    QString undoItem() const { return shownAction(action("mnuUndoItem")); }
    QString redoItem() const { return shownAction(action("mnuRedoItem")); }
    // The last message shown, taken off the list.
    QString message() {
        return dialogs.messages.isEmpty() ? QString() : dialogs.messages.takeLast();
    }
};

#pragma once

#include "fake_dialogs.h"
#include "form1.h"
#include "synthetic_rom.h"

#include <QAction>
#include <QApplication>

// A main window past its start-up dialog, shown and active: with a synthetic ROM chosen, or
// with the dialog cancelled. The start-up's own message is cleared from dialogs.messages.
struct MainWindowFixture {
    synthetic::RomOnDisk rom;
    FakeDialogs dialogs;
    Form1 form{dialogs};

    explicit MainWindowFixture(bool withRom = true) {
        dialogs.fileAnswers = {withRom ? rom.path() : QString()};
        form.runStartUp();
        dialogs.messages.clear();
        form.show();
        QApplication::setActiveWindow(&form);
    }

    template <typename T = QWidget> T* find(const QString& name) const {
        T* widget = form.findChild<T*>(name);
        Q_ASSERT(widget);
        return widget;
    }
    QAction* action(const char* name) const { return find<QAction>(name); }
};

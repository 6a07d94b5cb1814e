#pragma once

#include "fake_dialogs.h"
#include "form1.h"
#include "synthetic_rom.h"

#include <QAction>
#include <QApplication>

// A main window past its start-up dialog, shown and active.
struct MainWindowFixture {
    synthetic::RomOnDisk rom;
    FakeDialogs dialogs;
    Form1 form{dialogs};

    // With the synthetic ROM chosen, or with the dialog cancelled. The start-up's own message is
    // cleared from dialogs.messages.
    explicit MainWindowFixture(bool withRom = true) {
        start(withRom ? rom.path() : QString());
        dialogs.messages.clear();
    }

    // With the file at romPath chosen; what the start-up said stays in dialogs.messages.
    explicit MainWindowFixture(const QString& romPath) { start(romPath); }

    template <typename T = QWidget> T* find(const QString& name) const {
        T* widget = form.findChild<T*>(name);
        Q_ASSERT(widget);
        return widget;
    }
    QAction* action(const char* name) const { return find<QAction>(name); }

    void start(const QString& romPath) {
        dialogs.fileAnswers = {romPath};
        form.runStartUp();
        form.show();
        QApplication::setActiveWindow(&form);
    }

    // File > Load Rom, answered with path.
    void loadRom(const QString& path) {
        dialogs.fileAnswers = {path};
        action("mnuOpenItem")->trigger();
    }
};

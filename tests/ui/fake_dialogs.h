#pragma once

#include "dialogs.h"

#include <QStringList>

#include <functional>

// Answers the open-file dialog from a list and records every message, so that window tests
// never wait on a modal dialog.
class FakeDialogs : public Dialogs {
public:
    QStringList fileAnswers; // the next answers of the open-file dialog; "" is Cancel
    QStringList messages;    // every message shown, in order
    int fileDialogs = 0;
    std::function<void()> whileAsking; // runs while the open-file dialog is "up"

    QString openRomFileName(QWidget*) override {
        ++fileDialogs;
        if (whileAsking)
            whileAsking();
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
};

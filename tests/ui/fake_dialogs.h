#pragma once

#include "dialogs.h"

#include <QStringList>

#include <functional>

// Answers the open-file dialog and the questions from lists and records every message, warning
// and question, so that window tests never wait on a modal dialog.
class FakeDialogs : public Dialogs {
public:
    QStringList fileAnswers; // the next answers of the open-file dialog; "" is Cancel
    QStringList messages;    // every message shown, in order
    QStringList warnings;    // every warning shown, in order
    QStringList questions;   // every question asked, in order
    QList<bool> yesAnswers;  // the next answers to questions: true for Yes; none left is No
    int fileDialogs = 0;
    std::function<void()> whileAsking; // runs while the open-file dialog is "up"

    QString openRomFileName(QWidget*) override {
        ++fileDialogs;
        if (whileAsking)
            whileAsking();
        return fileAnswers.isEmpty() ? QString() : fileAnswers.takeFirst();
    }
    void showMessage(QWidget*, const QString& text) override { messages << text; }
    void showWarning(QWidget*, const QString& text) override { warnings << text; }
    bool askYesNo(QWidget*, const QString& question) override {
        questions << question;
        return !yesAnswers.isEmpty() && yesAnswers.takeFirst();
    }
};

#pragma once

#include <QString>

class QWidget;

// The kinds of modal dialog the windows open. Tests give the windows a stand-in that answers at
// once, so that no test waits on a modal dialog.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // Asks the user for a ROM file; empty when the user cancels.
    virtual QString openRomFileName(QWidget* parent) = 0;

    // The program's message box: the text, one OK button, no icon, titled "QOB".
    virtual void showMessage(QWidget* parent, const QString& text) = 0;

    // The same box with a warning's icon, for something the user should know that no click
    // asked for. A stand-in that tells no kinds of box apart shows it as a message.
    virtual void showWarning(QWidget* parent, const QString& text) { showMessage(parent, text); }

    // The same box as a question with Yes and No buttons; true for Yes. A stand-in that knows
    // no questions shows it as a message and takes No, the answer that changes nothing.
    virtual bool askYesNo(QWidget* parent, const QString& question) {
        showMessage(parent, question);
        return false;
    }
};

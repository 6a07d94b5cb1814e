#pragma once

#include "dialogs.h"

// The real dialogs: Qt's open-file dialog and message box.
class SystemDialogs : public Dialogs {
public:
    QString openRomFileName(QWidget* parent) override;
    void showMessage(QWidget* parent, const QString& text) override;
    void showWarning(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& question) override;

private:
    // Each open-file dialog starts where the user last found a ROM.
    QString m_lastFolder;
};

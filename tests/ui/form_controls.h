#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// The controls of the main window that are shown only while a supported ROM is open.
inline QList<QWidget*> editingControls(const QWidget* form) {
    QList<QWidget*> controls;
    for (const char* name :
         {"Label1", "Label2", "Label5", "Text1", "Text2", "Command10", "Command26"})
        controls << form->findChild<QWidget*>(name);
    controls << form->findChildren<QWidget*>("Label4");
    for (int n = 1; n <= 25; ++n)
        if (n != 10)
            controls << form->findChild<QWidget*>(QStringLiteral("Command%1").arg(n));
    return controls;
}

// "shown", "hidden" or "mixed", for a readable comparison.
inline QString editingControlsState(const QWidget* form) {
    int shown = 0;
    const QList<QWidget*> controls = editingControls(form);
    for (const QWidget* control : controls)
        shown += control && control->isVisible() ? 1 : 0;
    if (controls.size() != 34 || controls.contains(nullptr))
        return QStringLiteral("missing controls");
    return shown == 34  ? QStringLiteral("shown")
           : shown == 0 ? QStringLiteral("hidden")
                        : QStringLiteral("mixed");
}

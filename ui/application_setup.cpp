#include "application_setup.h"

#include "appearance.h"

#include <QApplication>
#include <QIcon>

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("QOB"));
    QApplication::setApplicationVersion(QStringLiteral(QOB_VERSION));
    appearance::loadPictures();
#ifndef Q_OS_WIN
    // The icon engine draws the picture only when a size is asked for.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qob/icon.svg")));
#endif // on Windows the program file carries the icon, and Qt gives it to every window
    // The title window is hidden once the main window is up; closing the main window ends QOB.
    QApplication::setQuitOnLastWindowClosed(true);
}

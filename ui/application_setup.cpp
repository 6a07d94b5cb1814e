#include "application_setup.h"

#include "appearance.h"

#include <QApplication>
#include <QIcon>

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("QOB"));
    QApplication::setApplicationVersion(QStringLiteral(QOB_VERSION));
    appearance::loadPictures();
    // The icon engine draws the picture only when a size is asked for.
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qob/icon.svg")));
    // The title window is hidden once the main window is up; closing the main window ends QOB.
    QApplication::setQuitOnLastWindowClosed(true);
}

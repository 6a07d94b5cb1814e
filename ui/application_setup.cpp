#include "application_setup.h"

#include "appearance.h"

#include <QApplication>

void setUpApplication() {
    QApplication::setApplicationName(QStringLiteral("QOB"));
    QApplication::setApplicationVersion(QStringLiteral(QOB_VERSION));
    QApplication::setWindowIcon(appearance::windowIcon());
    // The title window is hidden once the main window is up; closing the main window ends QOB.
    QApplication::setQuitOnLastWindowClosed(true);
}

#include "appearance.h"
#include "frm_splash.h"
#include "system_dialogs.h"

#include <QApplication>
#include <QIcon>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("QOB"));
    appearance::loadPictures();
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/qob/icon.png")));
    // The title window is hidden once the main window is up; closing the main window ends QOB.
    QApplication::setQuitOnLastWindowClosed(true);

    SystemDialogs dialogs;
    frmSplash splash(dialogs);
    splash.show();
    return QApplication::exec();
}

#include "application_setup.h"
#include "frm_splash.h"
#include "system_dialogs.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// The ROM named on the command line (a file manager passes the file the user opened), made
// absolute so that the path QOB keeps does not depend on the folder it was started in.
std::optional<QString> romFromCommandLine(const QApplication& app) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Writes end zone names and colours into a Tecmo Super Bowl ROM."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("The ROM to open, instead of asking for it."),
                                 QStringLiteral("[FILE]"));
    parser.process(app);
    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        std::fputs("qob: give at most one FILE\n", stderr);
        parser.showHelp(2);
    }
    if (files.isEmpty())
        return std::nullopt;
    // An empty name stays empty: it names no file, like a Cancel in the open-file dialog.
    const QString& file = files.constFirst();
    return file.isEmpty() ? file : QFileInfo(file).absoluteFilePath();
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    setUpApplication();
    const std::optional<QString> rom = romFromCommandLine(app);

    SystemDialogs dialogs;
    frmSplash splash(dialogs, rom);
    splash.show();
    return QApplication::exec();
}

// qob-cli: QOB's edits from the shell, in place or as IPS and BPS patches.
#include "command_line.h"

#include <QCoreApplication>

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("qob-cli"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QOB_VERSION));
    CommandLine commandLine;
    return commandLine.run(QCoreApplication::arguments());
}

#pragma once

#include "synthetic_rom.h"

#include <QByteArray>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QtGlobal>
#include <QtTest>

#include <unistd.h>

// qob-cli as a user runs it: the real program in a child process, which inherits this
// process's environment; a data folder of the test's own; and a ROM that shows any write.
namespace cli {

struct Run {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// Runs qob-cli with arguments; as the unprivileged user 65534 when asked (tests run as root in
// CI, where permissions would not stop a write).
inline Run qobCli(const QStringList& arguments, bool unprivileged = false) {
    QProcess process;
    QStringList all = arguments;
    QString program = QStringLiteral(QOB_CLI);
    if (unprivileged && ::geteuid() == 0) {
        all = QStringList{QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                          QStringLiteral("--clear-groups"), program} +
              arguments;
        program = QStringLiteral("setpriv");
    }
    process.start(program, all);
    Run run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A data folder of its own, where QOB keeps the histories of ROMs, for this process and every
// qob-cli it starts for as long as it lives, so that no test writes into the user's folder or
// sees another test's histories. Everybody may enter it, so that an unprivileged child can.
class OwnDataFolder {
public:
    OwnDataFolder()
        : m_before(qgetenv("XDG_DATA_HOME")),
          m_hadBefore(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
        QFile::setPermissions(m_dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                                QFile::ReadGroup | QFile::ExeGroup |
                                                QFile::ReadOther | QFile::ExeOther);
        qputenv("XDG_DATA_HOME", m_dir.path().toLocal8Bit());
    }
    ~OwnDataFolder() {
        if (m_hadBefore)
            qputenv("XDG_DATA_HOME", m_before);
        else
            qunsetenv("XDG_DATA_HOME");
    }
    OwnDataFolder(const OwnDataFolder&) = delete;
    OwnDataFolder& operator=(const OwnDataFolder&) = delete;

    // $XDG_DATA_HOME, and the folder QOB keeps its histories in.
    QString path() const { return m_dir.path(); }
    QString qobFolder() const { return m_dir.filePath(QStringLiteral("QOB")); }

private:
    QTemporaryDir m_dir;
    QByteArray m_before;
    bool m_hadBefore;
};

// A ROM whose modification time lies in the past, so that any write to it shows.
inline const QDateTime kOldTime = QDateTime(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);

inline void ageFile(const QString& path) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    QVERIFY(file.setFileTime(kOldTime, QFileDevice::FileModificationTime));
}

} // namespace cli

// Fails unless the file at path holds bytes and still has its old modification time.
#define QOB_VERIFY_UNTOUCHED(path, bytes)                                                          \
    do {                                                                                           \
        QOB_COMPARE_IMAGE(synthetic::readFile(path), (bytes));                                     \
        QCOMPARE(QFileInfo(path).lastModified().toUTC(), cli::kOldTime);                           \
    } while (false)

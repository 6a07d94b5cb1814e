// The file layer on Windows: what it refuses (with nothing written and nothing created) and the
// paths it takes that Linux has no trouble with: long ones and ones beyond the ANSI code page.
// Run as an unprivileged user, as a Windows user is: Wine run as root writes read-only files.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "storage/native_file.h"
#include "synthetic_rom.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

using synthetic::RomOnDisk;

namespace {

const EndzoneColour& kColour = kEndzoneColours[3];

// The edit written into the ROM at path; returns the refusal's text, or empty when it worked.
QString edit(const QString& path) {
    try {
        RomEditor editor;
        editor.acceptRom(fsPath(path));
        editor.setEndzoneColour(EndzoneSide::Left, kColour);
        return {};
    } catch (const RomError& error) {
        return qtext(error.message());
    }
}

// A program that holds path open for reading and lets others only read it, as long as it runs.
class FileHolder {
public:
    explicit FileHolder(const QString& path) {
        m_process.start(QCoreApplication::applicationDirPath() + QStringLiteral("/hold_file.exe"),
                        {QDir::toNativeSeparators(path)});
        m_held = m_process.waitForReadyRead(20000) && m_process.readAll().startsWith("held");
    }
    ~FileHolder() {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(10000))
            m_process.kill();
    }
    bool held() const { return m_held; }

private:
    QProcess m_process;
    bool m_held = false;
};

} // namespace

class TestWindowsFiles : public QObject {
    Q_OBJECT

private slots:
    void refused_data();
    void refused();
    void heldWithoutWriteSharing();
    void lockedByAnotherEdit();
    void unusualPaths_data();
    void unusualPaths();
};

void TestWindowsFiles::refused_data() {
    QTest::addColumn<QString>("name");   // a name in the ROM's folder, or a device
    QTest::addColumn<bool>("device");    // whether name is a device rather than a file name
    QTest::addColumn<QString>("reason"); // the end of the refusal
    QTest::addColumn<bool>("readOnly");  // whether the ROM is made read-only first
    QTest::newRow("missing file") << "missing.nes" << false << "(error 2)." << false;
    QTest::newRow("folder") << "folder" << false << "it is not a regular file." << false;
    QTest::newRow("NUL") << "NUL" << true << "it is not a regular file." << false;
    // The console: refused, whatever it makes of being opened.
    QTest::newRow("CON") << "CON" << true << "." << false;
    QTest::newRow("read-only file") << "rom.nes" << false << "(error 5)." << true;
}

void TestWindowsFiles::refused() {
    QFETCH(QString, name);
    QFETCH(bool, device);
    QFETCH(QString, reason);
    QFETCH(bool, readOnly);
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    QVERIFY(QDir(rom.dir()).mkdir(QStringLiteral("folder")));
    if (readOnly)
        QVERIFY(QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::ReadOther));
    const QString path = device ? name : QDir(rom.dir()).filePath(name);

    const QString message = edit(path);
    const QString start =
        QStringLiteral("Could not change \"%1\": ").arg(QDir::toNativeSeparators(path));
    QVERIFY2(message.startsWith(start) && message.endsWith(reason), qPrintable(message));
    QVERIFY2(!message.contains(u'\n') && !message.contains(u'\r'), qPrintable(message));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
    QCOMPARE(QDir(rom.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList({QStringLiteral("folder"), QStringLiteral("rom.nes")}));
}

// A ROM that another program holds open without letting others write, as an emulator may: the
// edit is refused with Windows' reason and writes nothing, and works once the file is let go.
void TestWindowsFiles::heldWithoutWriteSharing() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    {
        const FileHolder holder(rom.path());
        QVERIFY(holder.held());
        const QString message = edit(rom.path());
        QVERIFY2(message.startsWith(QStringLiteral("Could not change \"%1\": ")
                                        .arg(QDir::toNativeSeparators(rom.path()))) &&
                     message.endsWith(QStringLiteral("(error 32).")),
                 qPrintable(message));
        QOB_COMPARE_IMAGE(rom.bytes(), before);
    }
    QCOMPARE(edit(rom.path()), QString());
    QVERIFY(rom.bytes() != before);
}

// While another edit holds the ROM's lock, an edit waits for it and then gives up, writing
// nothing.
void TestWindowsFiles::lockedByAnotherEdit() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    NativeFile other;
    QVERIFY(other.open(fsPath(rom.path()), NativeFile::Access::ReadWrite));
    QCOMPARE(other.tryLock(NativeFile::Lock::Exclusive), NativeFile::LockResult::Locked);
    QCOMPARE(edit(rom.path()),
             QStringLiteral("Could not change \"%1\": it is being changed by another program.")
                 .arg(QDir::toNativeSeparators(rom.path())));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestWindowsFiles::unusualPaths_data() {
    QTest::addColumn<QStringList>("folders"); // the folders the ROM lies in, outermost first
    QTest::addColumn<QString>("name");
    const QString longFolder(60, u'd');
    QTest::newRow("over 260 characters") << QStringList(5, longFolder) << "rom.nes";
    QTest::newRow("beyond the ANSI code page")
        << QStringList({QStringLiteral("Fußball é")}) << QStringLiteral("日本 Ωμέγα.nes");
}

// The edit at such a path writes exactly what it writes at a plain one.
void TestWindowsFiles::unusualPaths() {
    QFETCH(QStringList, folders);
    QFETCH(QString, name);
    RomOnDisk plain;
    const QByteArray before = plain.bytes();
    QCOMPARE(edit(plain.path()), QString());
    const QByteArray expected = plain.bytes();
    QVERIFY(expected != before);

    QTemporaryDir root;
    const QString folder = root.path() + u'/' + folders.join(u'/');
    QVERIFY(QDir().mkpath(folder));
    const QString path = folder + u'/' + name;
    synthetic::writeFile(path, before);
    QVERIFY(path.size() > 260 || path.contains(QStringLiteral("日本")));

    QCOMPARE(edit(path), QString());
    QOB_COMPARE_IMAGE(synthetic::readFile(path), expected);
}

QTEST_GUILESS_MAIN(TestWindowsFiles)
#include "test_windows_files.moc"

// Paths and files a hostile or unlucky user can hand the program: each gets a clear outcome
// from the check and from both kinds of edit, nothing hangs, and nothing is created or changed.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "rom_offsets.h"
#include "storage/rom_file.h"
#include "synthetic_rom.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using synthetic::RomOnDisk;

namespace {

// The messages of one name write and one colour write; "written" for an edit that succeeded.
QStringList tryEdits(const QString& path) {
    RomEditor editor;
    acceptRom(editor, path);
    QStringList messages;
    try {
        editor.setEndzoneName(EndzoneSide::Left, "bears");
        messages << "written";
    } catch (const RomError& error) {
        messages << qtext(error.message());
    }
    try {
        editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[5]);
        messages << "written";
    } catch (const RomError& error) {
        messages << qtext(error.message());
    }
    return messages;
}

// A refusal the user can act on: one line, naming the file, with a reason after it.
void verifyRefusal(const QString& message, const QString& shownPath) {
    QVERIFY2(message != "written", "the edit was made");
    QVERIFY2(!message.contains('\n') && !message.contains('\r'), qPrintable(message));
    QVERIFY2(message.contains(shownPath), qPrintable(message));
    const QString reason = message.section(shownPath, -1);
    QVERIFY2(reason.contains(QRegularExpression("[A-Za-z]{3}")), qPrintable(message));
}

// Binds a Unix socket at path; the socket stays open for as long as the test needs it.
int bindSocket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray native = QFile::encodeName(path);
    if (fd < 0 || native.size() >= qsizetype(sizeof address.sun_path))
        return -1;
    std::memcpy(address.sun_path, native.constData(), native.size());
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return -1;
    return fd;
}

} // namespace

class TestHostilePaths : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void notAFile_data();
    void notAFile();
    void strangeNameIsEditedLikeAnyOther();
    void strangeNameStaysOneLineInMessages();
    void shortFile_data();
    void shortFile();
    void fileReplacedAfterItWasAccepted();
    void fileDeletedAfterItWasAccepted();
    void hugeSparseFileCostsNoMoreThanARom();
};

void TestHostilePaths::init() {
    // A hang is a failure with a name rather than a CTest timeout.
    ::alarm(30);
}

void TestHostilePaths::cleanup() {
    ::alarm(0);
}

void TestHostilePaths::notAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<CheckResult>("check");

    // The check reads no signature from any of these; which of the two outcomes it gives only
    // decides whether the File menu says so (a file it could not open it passes over).
    QTest::newRow("named pipe, nobody writing") << "pipe" << CheckResult::NotSupported;
    QTest::newRow("/dev/zero") << "/dev/zero" << CheckResult::NotSupported;
    QTest::newRow("/dev/full") << "/dev/full" << CheckResult::NotSupported;
    QTest::newRow("socket") << "socket" << CheckResult::OpenFailed;
    QTest::newRow("folder") << "folder" << CheckResult::OpenFailed;
    QTest::newRow("dangling symbolic link") << "dangling" << CheckResult::NotSupported;
    QTest::newRow("symbolic link loop") << "loop" << CheckResult::OpenFailed;
    QTest::newRow("no file at all") << "missing" << CheckResult::NotSupported;
}

void TestHostilePaths::notAFile() {
    QFETCH(QString, kind);
    QFETCH(CheckResult, check);
    QTemporaryDir dir;
    QString path = dir.filePath("rom.nes");
    const QString target = dir.filePath("target.nes");
    int socket = -1;
    if (kind.startsWith('/'))
        path = kind;
    else if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "socket")
        QVERIFY((socket = bindSocket(path)) >= 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("rom.nes"));
    else if (kind == "dangling")
        QVERIFY(QFile::link(target, path));
    else if (kind == "loop")
        QVERIFY(QFile::link(dir.filePath("other.nes"), path) &&
                QFile::link(path, dir.filePath("other.nes")));
    const QStringList before = QDir(dir.path()).entryList(QDir::AllEntries | QDir::System);

    QCOMPARE(checkRom(fsPath(path)).result, check);
    const QStringList messages = tryEdits(path);

    QCOMPARE(messages.size(), 2);
    for (const QString& message : messages) {
        verifyRefusal(message, QDir::toNativeSeparators(path));
        if (QTest::currentTestFailed())
            break;
    }
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::System), before);
    QVERIFY(!QFileInfo::exists(target));
    if (socket >= 0)
        ::close(socket);
}

void TestHostilePaths::strangeNameIsEditedLikeAnyOther() {
    RomOnDisk rom(synthetic::romImage(), QString::fromUtf8("Bär\nzone ☃ \x1b[31m.nes"));
    const QByteArray before = rom.bytes();

    QCOMPARE(checkRom(fsPath(rom.path())).result, CheckResult::Supported);
    QCOMPARE(tryEdits(rom.path()), (QStringList{"written", "written"}));

    QCOMPARE(rom.bytes().size(), before.size());
    QVERIFY(rom.bytes() != before);
    QCOMPARE(QDir(rom.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 1);
}

void TestHostilePaths::strangeNameStaysOneLineInMessages() {
    // Too short to edit, so that both edits are refused and name the file.
    const QByteArray image = synthetic::romImage(rom_offsets::kLastWritten);
    RomOnDisk rom(image, QString::fromUtf8("Bär\nzone ☃.nes"));

    const QStringList messages = tryEdits(rom.path());

    QCOMPARE(messages.size(), 2);
    for (const QString& message : messages) {
        QVERIFY2(!message.contains('\n'), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8("zone ☃.nes")), qPrintable(message));
        QVERIFY2(message.contains(QString::fromUtf8("Bär")), qPrintable(message));
    }
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

void TestHostilePaths::shortFile_data() {
    QTest::addColumn<qint64>("size");
    QTest::addColumn<CheckResult>("check");

    QTest::newRow("empty") << qint64(0) << CheckResult::NotSupported;
    QTest::newRow("ends one byte before the signature")
        << synthetic::kSignatureOffset << CheckResult::NotSupported;
    // Signed, so accepted, but one byte short of the highest offset an edit writes.
    QTest::newRow("signed, one byte short of the last name byte")
        << rom_offsets::kLastWritten << CheckResult::Supported;
    QTest::newRow("signed, ends right after the signature")
        << synthetic::kSignatureOffset + 1 << CheckResult::Supported;
}

void TestHostilePaths::shortFile() {
    QFETCH(qint64, size);
    QFETCH(CheckResult, check);
    const QByteArray image = synthetic::romImage(size);
    RomOnDisk rom(image);

    QCOMPARE(checkRom(fsPath(rom.path())).result, check);
    const QStringList messages = tryEdits(rom.path());

    QCOMPARE(messages.size(), 2);
    for (const QString& message : messages)
        verifyRefusal(message, QDir::toNativeSeparators(rom.path()));
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

void TestHostilePaths::fileReplacedAfterItWasAccepted() {
    RomOnDisk rom;
    QCOMPARE(checkRom(fsPath(rom.path())).result, CheckResult::Supported);
    RomEditor editor;
    acceptRom(editor, rom.path());
    // Another program puts a different file in its place (a new inode, as a save by rename
    // does) that is no longer signed.
    QByteArray other = synthetic::romImage(synthetic::kRomSize, 7);
    other[synthetic::kSignatureOffset] = 0x00;
    const QString replacement = QDir(rom.dir()).filePath("replacement");
    synthetic::writeFile(replacement, other);
    QCOMPARE(::rename(QFile::encodeName(replacement).constData(),
                      QFile::encodeName(rom.path()).constData()),
             0);

    QStringList messages;
    for (int i = 0; i < 2; ++i) {
        try {
            i ? editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[0])
              : editor.setEndzoneName(EndzoneSide::Right, "titans");
            messages << "written";
        } catch (const RomError& error) {
            messages << qtext(error.message());
        }
    }

    for (const QString& message : messages)
        verifyRefusal(message, QDir::toNativeSeparators(rom.path()));
    QOB_COMPARE_IMAGE(rom.bytes(), other);
}

void TestHostilePaths::fileDeletedAfterItWasAccepted() {
    EditorOnRom on;
    QVERIFY(QFile::remove(on.rom.path()));

    QStringList messages = tryEdits(on.rom.path());

    for (const QString& message : messages)
        verifyRefusal(message, QDir::toNativeSeparators(on.rom.path()));
    QVERIFY(!QFileInfo::exists(on.rom.path()));
    QVERIFY(QDir(on.rom.dir()).isEmpty());
}

void TestHostilePaths::hugeSparseFileCostsNoMoreThanARom() {
    // 4 GiB with a ROM's bytes at its start and a hole after them: the check and the edits
    // touch only the few bytes they need, so they neither read the hole nor fill it.
    constexpr qint64 kHuge = qint64(4) << 30;
    RomOnDisk rom;
    const QByteArray image = rom.bytes();
    const QByteArray native = QFile::encodeName(rom.path());
    if (::truncate(native.constData(), kHuge) != 0)
        QSKIP("this file system cannot hold a 4 GiB sparse file");
    struct stat before {};
    QCOMPARE(::stat(native.constData(), &before), 0);
    rusage usageBefore{};
    ::getrusage(RUSAGE_SELF, &usageBefore);

    QCOMPARE(checkRom(fsPath(rom.path())).result, CheckResult::Supported);
    QCOMPARE(tryEdits(rom.path()), (QStringList{"written", "written"}));

    rusage usageAfter{};
    ::getrusage(RUSAGE_SELF, &usageAfter);
    // ru_maxrss is in KiB: the edits may not have held more than a few MiB.
    QVERIFY2(usageAfter.ru_maxrss - usageBefore.ru_maxrss < 32L * 1024,
             qPrintable(QString("peak memory grew by %1 KiB")
                            .arg(usageAfter.ru_maxrss - usageBefore.ru_maxrss)));
    struct stat after {};
    QCOMPARE(::stat(native.constData(), &after), 0);
    QCOMPARE(qint64(after.st_size), kHuge);
    QVERIFY2(after.st_blocks <= before.st_blocks + 16, "the hole was filled");

    QFile file(rom.path());
    QVERIFY(file.open(QIODevice::ReadOnly));
    RomOnDisk reference(image);
    QCOMPARE(tryEdits(reference.path()), (QStringList{"written", "written"}));
    QOB_COMPARE_IMAGE(file.read(image.size()), reference.bytes());
    // Nothing past the ROM's bytes holds data.
    const int fd = ::open(native.constData(), O_RDONLY);
    QVERIFY(fd >= 0);
    errno = 0;
    QCOMPARE(::lseek(fd, image.size() + 4096, SEEK_DATA), off_t(-1));
    QCOMPARE(errno, ENXIO);
    ::close(fd);
}

QTEST_GUILESS_MAIN(TestHostilePaths)
#include "test_hostile_paths.moc"

// System calls of an edit made to fail (strace -e inject) one at a time: every outcome is one
// line that names the file and the reason, and the file holds what that line says. A span left
// half written by a double fault is whole again once the ROM is next opened.
#include "core_text.h"
#include "editor_on_rom.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

#include <csignal>

using synthetic::RomOnDisk;

namespace {

// What the file may hold after the edit.
enum class Outcome {
    Old,               // exactly as before
    New,               // exactly the edit's bytes put in
    OldOrNew,          // one of the two, as the message says
    OnlyEditedAreaMay, // the edit's span may be mixed; every other byte as before
};

// The bytes the left name "BEARS" writes, and the first byte after them.
const qint64 kNameFirst = rom_offsets::kLeft.nameFirst;
const qint64 kNameEnd = rom_offsets::kLeft.nameLast + 1;

QByteArray withEdit(const QByteArray& before, const QString& edit) {
    const RomPatch patch = edit == "name"
                               ? namePatch(EndzoneSide::Left, prepareName(upperCaseName("bears")))
                               : colourPatch(EndzoneSide::Left, kEndzoneColours[1]);
    QMap<qint64, std::uint8_t> writes;
    for (const BytePatch& byte : patch)
        writes[byte.offset] = byte.value;
    return synthetic::patched(before, writes);
}

QByteArray outsideName(QByteArray image) {
    return image.remove(kNameFirst, kNameEnd - kNameFirst);
}

} // namespace

Q_DECLARE_METATYPE(Outcome)

class TestInjectedFaults : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void faultInOneCall_data();
    void faultInOneCall();
    void tornSpanMendedOnNextOpen_data();
    void tornSpanMendedOnNextOpen();

private: // NOLINT(readability-redundant-access-specifiers): the slots, which moc reads, end here
    // Runs edit_once on the ROM at path under strace with the injections; returns what it
    // printed, and its exit status in status (-1 when it was killed).
    QString editOnce(const QString& path, const QString& edit, const QStringList& inject,
                     qint64 sizeLimit, int& status) const;

    QString m_strace;
};

QString TestInjectedFaults::editOnce(const QString& path, const QString& edit,
                                     const QStringList& inject, qint64 sizeLimit,
                                     int& status) const {
    // -P: only the calls on the ROM file count and fail, not those of the program's start or
    // of its journal.
    QStringList arguments{"-f", "-qq", "-o", "/dev/null", "-P", path};
    for (const QString& injection : inject)
        arguments << "-e" << injection;
    arguments << QStringLiteral(QOB_EDIT_ONCE) << path << edit;
    if (sizeLimit > 0)
        arguments << "--fsize" << QString::number(sizeLimit);
    QProcess run;
    // LeakSanitizer cannot work in a process that strace traces: in a sanitized build it
    // would stop the edit before it ends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString asan = environment.value("ASAN_OPTIONS");
    environment.insert("ASAN_OPTIONS", asan + (asan.isEmpty() ? "" : ":") + "detect_leaks=0");
    run.setProcessEnvironment(environment);
    run.start(m_strace, arguments);
    status = -2;
    if (!run.waitForFinished(60000))
        return {};
    // strace passes on the signal that ended the program as its own.
    status = run.exitStatus() == QProcess::CrashExit || run.exitCode() == 128 + SIGKILL
                 ? -1
                 : run.exitCode();
    return QString::fromUtf8(run.readAllStandardOutput());
}

void TestInjectedFaults::initTestCase() {
    m_strace = QStandardPaths::findExecutable("strace");
    QVERIFY2(!m_strace.isEmpty(), "strace is missing: tools/setup --tests installs it");
    QProcess probe;
    probe.start(m_strace, {"-qq", "-o", "/dev/null", "true"});
    QVERIFY(probe.waitForFinished());
    if (probe.exitCode() != 0)
        QSKIP("this machine does not let strace trace a process (no ptrace)");
}

void TestInjectedFaults::faultInOneCall_data() {
    QTest::addColumn<QString>("edit");
    QTest::addColumn<QStringList>("inject");
    QTest::addColumn<qint64>("sizeLimit"); // 0: none
    QTest::addColumn<QString>("message");  // %1: the path as shown
    QTest::addColumn<Outcome>("outcome");

    const QString name = "The left endzone name has been changed to BEARS.";
    const QString colour = "The Color for the left endzone has been changed to light blue.";
    const QString eio = "Could not change \"%1\": Input/output error (error 5).";
    const QString unsure = "Could not finish the change to \"%1\": Input/output error (error 5). "
                           "The file may now hold the new bytes or the old ones; check it or "
                           "restore a copy.";
    const QString damaged = "Could not finish the change to \"%1\": only 211 of 275 bytes could "
                            "be written. The changed part of the file may now be damaged; check "
                            "it or restore a copy.";
    const qint64 insideName = kNameFirst + 211;

    QTest::newRow("sync fails: old bytes written back and synced")
        << "name" << QStringList{"inject=fsync:error=EIO:when=1"} << qint64(0) << eio
        << Outcome::Old;
    QTest::newRow("sync fails on a colour edit")
        << "colour" << QStringList{"inject=fsync:error=EIO:when=1"} << qint64(0) << eio
        << Outcome::Old;
    QTest::newRow("sync of the put-back fails too")
        << "name" << QStringList{"inject=fsync:error=EIO"} << qint64(0) << unsure
        << Outcome::OldOrNew;
    QTest::newRow("put-back write fails after a failed sync")
        << "colour"
        << QStringList{"inject=fsync:error=EIO:when=1", "inject=pwrite64:error=EIO:when=2"}
        << qint64(0) << unsure << Outcome::OldOrNew;
    QTest::newRow("short write, then the put-back fails")
        << "name" << QStringList{"inject=pwrite64:error=EIO:when=2"} << insideName << damaged
        << Outcome::OnlyEditedAreaMay;
    QTest::newRow("short write, then the put-back's sync fails")
        << "name" << QStringList{"inject=fsync:error=EIO"} << insideName << damaged
        << Outcome::OnlyEditedAreaMay;
    QTest::newRow("short write, put back")
        << "name" << QStringList{} << insideName
        << "Could not change \"%1\": only 211 of 275 bytes could be written." << Outcome::Old;
    QTest::newRow("file cut short before the signature read")
        << "name" << QStringList{"inject=pread64:retval=0:when=1"} << qint64(0)
        << "Could not change \"%1\": the file is too short to be a Tecmo Super Bowl rom."
        << Outcome::Old;
    QTest::newRow("read fails") << "colour" << QStringList{"inject=pread64:error=EIO"} << qint64(0)
                                << eio << Outcome::Old;
    QTest::newRow("status fails") << "name" << QStringList{"inject=statx:error=EIO"} << qint64(0)
                                  << eio << Outcome::Old;
    QTest::newRow("lock fails") << "name" << QStringList{"inject=fcntl:error=EIO"} << qint64(0)
                                << eio << Outcome::Old;
    QTest::newRow("disk full") << "name" << QStringList{"inject=pwrite64:error=ENOSPC"} << qint64(0)
                               << "Could not change \"%1\": No space left on device (error 28)."
                               << Outcome::Old;
    QTest::newRow("open fails") << "colour" << QStringList{"inject=openat:error=EACCES"}
                                << qint64(0)
                                << "Could not change \"%1\": Permission denied (error 13)."
                                << Outcome::Old;
    QTest::newRow("interrupted write is tried again")
        << "name" << QStringList{"inject=pwrite64:error=EINTR:when=1"} << qint64(0) << name
        << Outcome::New;
    QTest::newRow("interrupted sync is tried again")
        << "colour" << QStringList{"inject=fsync:error=EINTR:when=1"} << qint64(0) << colour
        << Outcome::New;
    QTest::newRow("interrupted read is tried again")
        << "name" << QStringList{"inject=pread64:error=EINTR:when=1"} << qint64(0) << name
        << Outcome::New;
}

void TestInjectedFaults::faultInOneCall() {
    QFETCH(QString, edit);
    QFETCH(QStringList, inject);
    QFETCH(qint64, sizeLimit);
    QFETCH(QString, message);
    QFETCH(Outcome, outcome);
    RomOnDisk rom;
    const QByteArray before = rom.bytes();

    int status = 0;
    const QString shown = editOnce(rom.path(), edit, inject, sizeLimit, status);
    QCOMPARE(status, 0);
    const QString expected =
        message.contains("%1") ? message.arg(QDir::toNativeSeparators(rom.path())) : message;
    QCOMPARE(shown, expected + "\n");
    const QByteArray after = rom.bytes();
    const QByteArray edited = withEdit(before, edit);
    switch (outcome) {
    case Outcome::Old:
        QOB_COMPARE_IMAGE(after, before);
        break;
    case Outcome::New:
        QOB_COMPARE_IMAGE(after, edited);
        break;
    case Outcome::OldOrNew:
        QVERIFY2(after == before || after == edited, "the file holds neither image");
        break;
    case Outcome::OnlyEditedAreaMay:
        QCOMPARE(after.size(), before.size());
        QOB_COMPARE_IMAGE(outsideName(after), outsideName(before));
        break;
    }
}

void TestInjectedFaults::tornSpanMendedOnNextOpen_data() {
    QTest::addColumn<QString>("putBack"); // the injection that stops the put-back
    QTest::addColumn<QString>("message"); // what the edit said, %1: the path as shown; or empty

    QTest::newRow("the put-back fails")
        << "inject=pwrite64:error=EIO:when=2"
        << "Could not finish the change to \"%1\": only 211 of 275 bytes could be written. The "
           "changed part of the file may now be damaged; check it or restore a copy.";
    QTest::newRow("killed at the put-back") << "inject=pwrite64:signal=KILL:when=2" << QString();
}

// A double fault: the name write is cut short by the file size limit, and the put-back of the
// old bytes fails or the program is killed before it. The span is left half new; the next
// editor that opens the ROM puts the old bytes back, says so naming the file and the end zone,
// and the whole file is as it was before the edit.
void TestInjectedFaults::tornSpanMendedOnNextOpen() {
    QFETCH(QString, putBack);
    QFETCH(QString, message);
    RomOnDisk rom;
    const QByteArray before = rom.bytes();

    int status = 0;
    const QString shown = editOnce(rom.path(), "name", {putBack}, kNameFirst + 211, status);
    if (message.isEmpty()) {
        QCOMPARE(status, -1);
        QCOMPARE(shown, QString());
    } else {
        QCOMPARE(status, 0);
        QCOMPARE(shown, message.arg(QDir::toNativeSeparators(rom.path())) + "\n");
    }
    const QByteArray torn = rom.bytes();
    QVERIFY2(torn != before && torn != withEdit(before, "name"), "the span was not left torn");
    QOB_COMPARE_IMAGE(outsideName(torn), outsideName(before));

    RomEditor editor;
    const RomCheck check = editor.openRom(fsPath(rom.path()));
    QCOMPARE(check.result, CheckResult::Supported);
    QOB_COMPARE_IMAGE(rom.bytes(), before);
    QCOMPARE(check.notices.size(), 1);
    for (const QString& word :
         {QStringLiteral("rom.nes"), QStringLiteral("left"), QStringLiteral("name")})
        QVERIFY2(qtext(check.notices[0]).contains(word, Qt::CaseInsensitive),
                 qPrintable(qtext(check.notices[0])));
    QVERIFY(!editor.history().canUndo());

    // Mended once: the next open finds nothing to mend.
    RomEditor next;
    QCOMPARE(qlines(next.openRom(fsPath(rom.path())).notices), QStringList());
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

QTEST_GUILESS_MAIN(TestInjectedFaults)
#include "test_injected_faults.moc"

// An edit either puts all its bytes into a supported ROM or leaves the file exactly as it was,
// and says why in one sentence.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "game/endzone_reader.h"
#include "other_programs_lock.h"
#include "rom_offsets.h"
#include "storage/rom_file.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <chrono>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using synthetic::RomOnDisk;

// Registers the lock kind as a Qt meta-type, which QTest::addColumn needs before
// fileLockedByAnotherProgram_data can make it a column.
Q_DECLARE_METATYPE(OtherProgramsLock::Kind)

namespace {

// Tries one name write and one colour write; returns their error messages, or "written".
QStringList tryEdits(RomEditor& editor) {
    // Each edit runs in its own try, so a refused name edit still lets the colour edit be tried.
    // Only RomError is caught; any other exception ends the test. The list holds one entry per
    // edit, name first.
    QStringList messages;
    for (const auto& edit : std::initializer_list<std::function<void()>>{
             [&] { editor.setEndzoneName(EndzoneSide::Left, "bears"); },
             [&] { editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[0]); }}) {
        try {
            edit();
            messages << "written";
        } catch (const RomError& error) {
            messages << qtext(error.message());
        }
    }
    return messages;
}

// Builds the message a refused edit must give. For example, a path of dir/rom.nes with the reason
// "it is not a regular file" gives: Could not change "dir/rom.nes": it is not a regular file.
QString refusal(const QString& path, const QString& reason) {
    return "Could not change \"" + QDir::toNativeSeparators(path) + "\": " + reason + ".";
}

// Lowers the file size limit for as long as it lives. Writes past the limit fail with EFBIG,
// even as root; the signal that would end the process is ignored meanwhile.
class FileSizeLimit {
public:
    // The signal is set to ignored before the limit is lowered, so no write meets the lower limit
    // while the old SIGXFSZ action is still in place. lowered starts as a copy of m_saved, so only
    // the soft limit changes and rlim_max stays as it was.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_saved;
        lowered.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // The limit is restored first, then the handler, so the test is never left with the low limit
    // and the old signal action together.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_handler);
    }

private:
    // The limits in force before construction, put back by the destructor.
    rlimit m_saved{};
    // The SIGXFSZ action as std::signal returned it.
    void (*m_handler)(int) = nullptr;
};

qint64 millisecondsFor(const std::function<void()>& work) {
    QElapsedTimer timer;
    timer.start();
    work();
    return timer.elapsed();
}

} // namespace

class TestWriteSafety : public QObject {
    Q_OBJECT

private slots:
    void fileNoLongerARom_data();
    void fileNoLongerARom();
    void pathNoLongerAFile_data();
    void pathNoLongerAFile();
    void readOnlyFile();
    void failedWriteLeavesFileUnchanged_data();
    void failedWriteLeavesFileUnchanged();
    void editKeepsTheFileItself();
    void symbolicLinkIsWrittenThrough();
    void noRomAccepted();
    void fileLockedByAnotherProgram_data();
    void fileLockedByAnotherProgram();
    void editWaitsForAnotherProgram();
    void checkAnswersWhileAnotherProgramEdits();
    void readoutSharesTheFileWithReadersOnly();
    void pathIsShownOnOneLine_data();
    void pathIsShownOnOneLine();
    void everyEditLiesWithinOneBlock();
    void patchAcrossBlocksIsRefused();
};

// Each row is a file that replaces the ROM after the editor has accepted it, together with the
// reason both edits must give.
void TestWriteSafety::fileNoLongerARom_data() {
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QString>("reason");

    QByteArray unsigned_ = synthetic::romImage();
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    // Both short rows share this reason. A size of kLastWritten leaves offsets 0 to kLastWritten -
    // 1, so the highest written offset is missing by one byte.
    const QString tooShort = "the file is too short to be a Tecmo Super Bowl rom";
    QTest::newRow("signature gone") << unsigned_ << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("ends right after the signature")
        << synthetic::romImage(synthetic::kSignatureOffset + 1) << tooShort;
    QTest::newRow("one byte short of the last offset")
        << synthetic::romImage(rom_offsets::kLastWritten) << tooShort;
    QTest::newRow("emptied") << QByteArray() << tooShort;
}

void TestWriteSafety::fileNoLongerARom() {
    QFETCH(QByteArray, replacement);
    QFETCH(QString, reason);
    EditorOnRom on;

    // The editor accepted the original ROM before the file was swapped. The refusal can therefore
    // only come from a check made at edit time, and the last comparison shows the replacement is
    // left byte for byte.
    synthetic::writeFile(on.rom.path(), replacement);

    const QString expected = refusal(on.rom.path(), reason);
    QCOMPARE(tryEdits(on.editor), (QStringList{expected, expected}));
    QOB_COMPARE_IMAGE(on.rom.bytes(), replacement);
}

// In the deleted row nothing is created, so the path is absent when the edits run. The numbers in
// the reasons are the system's errno values, which the messages carry.
void TestWriteSafety::pathNoLongerAFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    QTest::newRow("named pipe") << "pipe"
                                << "it is not a regular file";
    QTest::newRow("folder") << "folder"
                            << "Is a directory (error 21)";
    QTest::newRow("deleted") << "missing"
                             << "No such file or directory (error 2)";
}

void TestWriteSafety::pathNoLongerAFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("rom.nes");
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("rom.nes"));
    RomEditor editor;
    acceptRom(editor, path);

    const QString expected = refusal(path, reason);
    QCOMPARE(tryEdits(editor), (QStringList{expected, expected}));
    // Shows that the edits neither created a file at a missing path nor removed the pipe or
    // folder.
    QCOMPARE(QFileInfo::exists(path), kind != "missing");
}

void TestWriteSafety::readOnlyFile() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    // Read bits only, for owner, group and others, so the file stays readable but not writable.
    QVERIFY(
        QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    RomEditor editor;
    acceptRom(editor, rom.path());

    // A ROM that can be read but not written is accepted; the edits then say why they fail.
    const QString answer = runUnprivileged([&] {
        // The answer comes back as one string, joined with line feeds and split again below.
        // "supported" appears in it only if the check accepted the read-only file.
        const bool supported = checkRom(fsPath(rom.path())).result == CheckResult::Supported;
        return ((supported ? QStringList{"supported"} : QStringList{}) + tryEdits(editor))
            .join('\n');
    });

    const QString expected = refusal(rom.path(), "Permission denied (error 13)");
    QCOMPARE(answer.split('\n'), (QStringList{"supported", expected, expected}));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

void TestWriteSafety::failedWriteLeavesFileUnchanged_data() {
    QTest::addColumn<qint64>("limit");
    QTest::addColumn<QString>("reason");

    // The colour's bytes lie below the left name's.
    const rom_offsets::Endzone& left = rom_offsets::kLeft;
    // 0x2C000 lies below 0x2C62D, the lowest byte the left name write changes, so nothing of the
    // name can be written at all.
    QTest::newRow("limit below every byte") << qint64(0x2C000) << "File too large (error 27)";
    // The left name area runs from 0x2C62D to 0x2C73F, which is 275 bytes. A limit of 0x2C62D +
    // 211 = 0x2C700 lets the first 211 of them through before the write is cut short, and the file
    // must still end up as it was.
    QTest::newRow("limit inside the name's bytes")
        << left.nameFirst + 211 << "only 211 of 275 bytes could be written";
}

void TestWriteSafety::failedWriteLeavesFileUnchanged() {
    QFETCH(qint64, limit);
    QFETCH(QString, reason);
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();

    QString message;
    {
        // The lowered limit and the ignored signal last only to the end of this block, so nothing
        // the test writes afterwards is held to them.
        FileSizeLimit fileSizeLimit(limit);
        try {
            on.editor.setEndzoneName(EndzoneSide::Left, "bears");
        } catch (const RomError& error) {
            message = qtext(error.message());
        }
    }

    QCOMPARE(message, refusal(on.rom.path(), reason));
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
}

void TestWriteSafety::editKeepsTheFileItself() {
    RomOnDisk rom;
    QVERIFY(
        QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
    struct stat before {};
    QCOMPARE(::stat(QFile::encodeName(rom.path()).constData(), &before), 0);
    RomEditor editor;
    acceptRom(editor, rom.path());

    editor.setEndzoneName(EndzoneSide::Right, "titans");
    editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[3]);

    struct stat after {};
    QCOMPARE(::stat(QFile::encodeName(rom.path()).constData(), &after), 0);
    // The same inode means the bytes went into the existing file rather than a new file put in its
    // place. The folder listing below then shows that no other file was left beside it.
    QCOMPARE(after.st_ino, before.st_ino);
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(after.st_size, before.st_size);
    QCOMPARE(QDir(rom.dir()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"rom.nes"});
}

void TestWriteSafety::symbolicLinkIsWrittenThrough() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();
    const QString link = QDir(rom.dir()).filePath("link.nes");
    QVERIFY(QFile::link(rom.path(), link));
    QCOMPARE(checkRom(fsPath(link)).result, CheckResult::Supported);
    RomEditor editor;
    acceptRom(editor, link);

    editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[5]); // red

    QVERIFY(QFileInfo(link).isSymLink());
    // The link still points at the ROM, and the ROM itself holds the one changed byte.
    QCOMPARE(QFileInfo(link).symLinkTarget(), rom.path());
    QOB_COMPARE_IMAGE(rom.bytes(),
                      synthetic::patched(before, {{rom_offsets::kRight.colour[0], 0x16}}));
}

void TestWriteSafety::noRomAccepted() {
    RomEditor editor;
    // With no ROM accepted, both edits refuse with a message that names no path.
    QCOMPARE(tryEdits(editor),
             (QStringList{"No Tecmo Super Bowl rom is open.", "No Tecmo Super Bowl rom is open."}));
}

void TestWriteSafety::fileLockedByAnotherProgram_data() {
    QTest::addColumn<OtherProgramsLock::Kind>("lockKind");
    QTest::addColumn<bool>("nameEdit");

    // A writing lock is tried against the name edit and a reading lock against the colour edit;
    // both must give the same refusal.
    QTest::newRow("another edit under way") << OtherProgramsLock::Kind::Writing << true;
    QTest::newRow("another program reading") << OtherProgramsLock::Kind::Reading << false;
}

void TestWriteSafety::fileLockedByAnotherProgram() {
    QFETCH(OtherProgramsLock::Kind, lockKind);
    QFETCH(bool, nameEdit);
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();
    // Unlike in editWaitsForAnotherProgram, this lock is never released during the test, so the
    // edit must end in a refusal and leave the bytes unchanged.
    OtherProgramsLock other(on.rom.path(), lockKind);
    QVERIFY(other.locked());

    QString message;
    try {
        if (nameEdit)
            on.editor.setEndzoneName(EndzoneSide::Left, "bears");
        else
            on.editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[3]);
    } catch (const RomError& error) {
        message = qtext(error.message());
    }

    QCOMPARE(message, refusal(on.rom.path(), "it is being changed by another program"));
    QOB_COMPARE_IMAGE(on.rom.bytes(), before);
}

void TestWriteSafety::editWaitsForAnotherProgram() {
    EditorOnRom on;
    const QByteArray before = on.rom.bytes();
    OtherProgramsLock other(on.rom.path());
    QVERIFY(other.locked());
    // The lock is dropped from another thread 300 ms from now, while the edit below is already
    // waiting for it.
    other.releaseAfter(std::chrono::milliseconds(300));

    // The other program's edit is not lost: this one reads the file only after it is done.
    const qint64 waited = millisecondsFor(
        [&] { on.editor.setEndzoneColour(EndzoneSide::Right, kEndzoneColours[5]); });

    // The threshold of 250 leaves slack below the 300 ms release. A shorter wait would mean the
    // edit went ahead without waiting for the lock.
    QVERIFY2(waited >= 250, qPrintable(QString::number(waited)));
    // Once the lock is gone the edit lands, and only the right colour byte differs from before.
    QOB_COMPARE_IMAGE(on.rom.bytes(),
                      synthetic::patched(before, {{rom_offsets::kRight.colour[0], 0x16}}));
}

void TestWriteSafety::checkAnswersWhileAnotherProgramEdits() {
    // No edit writes the signature byte, so the check neither waits for a lock nor is misled.
    RomOnDisk rom;
    // The writing lock is held for the whole test, so the check below runs while it is taken.
    OtherProgramsLock other(rom.path());
    QVERIFY(other.locked());

    QCOMPARE(checkRom(fsPath(rom.path())).result, CheckResult::Supported);
}

void TestWriteSafety::readoutSharesTheFileWithReadersOnly() {
    EditorOnRom on;
    {
        // The reader's lock is released at the end of this block. A write lock cannot be taken
        // through one open file while another holds a read lock on the same range, so the writer
        // below depends on this release.
        OtherProgramsLock reader(on.rom.path(), OtherProgramsLock::Kind::Reading);
        QVERIFY(reader.locked());
        // Under another program's read lock the readout still succeeds; the left colour comes back
        // with two codes, and kLeft lists two colour bytes.
        QVERIFY(readEndzones(on.editor.RomPath()).left.colour.codes.size() == 2);
    }
    OtherProgramsLock writer(on.rom.path());
    QVERIFY(writer.locked());
    QString message;
    try {
        readEndzones(on.editor.RomPath());
    } catch (const RomError& error) {
        message = qtext(error.message());
    }
    // A refused readout says "Could not read" where a refused edit says "Could not change".
    QCOMPARE(message, "Could not read \"" + QDir::toNativeSeparators(on.rom.path()) +
                          "\": it is being changed by another program.");
}

// Each row gives a file name and how it must appear in the message: control and layout characters
// become escapes, while letters, accents and symbols are shown as they are.
void TestWriteSafety::pathIsShownOnOneLine_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("shown");

    QTest::newRow("line feed") << "new\nline.nes"
                               << "new\\nline.nes";
    QTest::newRow("tab and carriage return") << "a\tb\rc.nes"
                                             << "a\\tb\\rc.nes";
    QTest::newRow("terminal escape") << "red\x1b[31m.nes"
                                     << "red\\x1B[31m.nes";
    QTest::newRow("line separator") << QString("sep") + QChar(0x2028) + ".nes"
                                    << "sep\\u2028.nes";
    QTest::newRow("right-to-left override") << QString("rom") + QChar(0x202E) + "sen.exe"
                                            << "rom\\u202Esen.exe";
    QTest::newRow("accents and symbols stay")
        << QString::fromUtf8("Früh ⚽ éé.nes") << QString::fromUtf8("Früh ⚽ éé.nes");
}

void TestWriteSafety::pathIsShownOnOneLine() {
    QFETCH(QString, name);
    QFETCH(QString, shown);
    QByteArray unsigned_ = synthetic::romImage();
    // Clearing the signature byte makes both edits refuse, so each message names the path.
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    RomOnDisk rom(unsigned_, name);
    RomEditor editor;
    acceptRom(editor, rom.path());

    const QStringList messages = tryEdits(editor);

    // The expected path is the folder in native form, then a slash, then the escaped name.
    const QString expected = "Could not change \"" + QDir::toNativeSeparators(rom.dir()) + "/" +
                             shown + "\": it is not a Tecmo Super Bowl rom.";
    QCOMPARE(messages, (QStringList{expected, expected}));
    QOB_COMPARE_IMAGE(rom.bytes(), unsigned_);
}

void TestWriteSafety::everyEditLiesWithinOneBlock() {
    // One write within one 512-byte block is what keeps a power cut from mixing old and new
    // bytes; every edit the program can make must keep to it.
    QList<RomPatch> edits;
    // Covers both sides, every listed colour, and names of one to nine letters, each passed
    // through upperCaseName and prepareName first.
    for (EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right}) {
        for (const EndzoneColour& colour : kEndzoneColours)
            edits << colourPatch(side, colour);
        for (const char* name : {"a", "ab", "abc", "abcdefgh", "abcdefghi"})
            edits << namePatch(side, prepareName(upperCaseName(name)));
    }
    // Only the lowest and highest offsets matter, since if they share a block every byte between
    // them does too. With 512-byte blocks, for example, 0x2C62D and 0x2C73F both fall in block
    // 0x163.
    for (const RomPatch& patch : edits) {
        const auto [low, high] = std::minmax_element(
            patch.begin(), patch.end(),
            [](const BytePatch& a, const BytePatch& b) { return a.offset < b.offset; });
        QCOMPARE(low->offset / kEditBlockSize, high->offset / kEditBlockSize);
    }
}

void TestWriteSafety::patchAcrossBlocksIsRefused() {
    RomOnDisk rom;
    const QByteArray before = rom.bytes();

    QString message;
    try {
        // 0x2C5FF is the last byte of block 0x162 and 0x2C600 the first of block 0x163 (0x163 ×
        // 512 = 0x2C600), so this two-byte patch straddles a boundary.
        writePatch(fsPath(rom.path()), {{0x2C5FF, 0x01}, {0x2C600, 0x02}});
    } catch (const RomError& error) {
        message = qtext(error.message());
    }

    QCOMPARE(message,
             refusal(rom.path(), "the bytes of the edit do not lie within one 512-byte block"));
    QOB_COMPARE_IMAGE(rom.bytes(), before);
}

QTEST_GUILESS_MAIN(TestWriteSafety)
#include "test_write_safety.moc"

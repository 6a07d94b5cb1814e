// The history never takes a change away: it writes a span back only on its journal's own
// evidence that a change of its was cut off, never because the ROM's bytes look half written;
// it keeps what it cannot read as it is; and whatever another copy, another data folder, a
// damaged journal or a full history did, every byte of the ROM stays one that QOB or the user
// wrote. Each case compares the whole ROM before and after.
#include "core_text.h"
#include "editor_on_rom.h"
#include "other_programs_lock.h"
#include "rom_offsets.h"
#include "storage/change_journal.h"
#include "unfinished_change.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <functional>
#include <memory>
#include <unistd.h>

using synthetic::RomOnDisk;
using unfinished::journalOf;

namespace {

// One edit as the rows write it: name:left:TEXT or colour:right:INDEX (the colour list's order).
void make(RomEditor& editor, const QString& spec) {
    const QStringList parts = spec.split(':');
    const EndzoneSide side = parts[1] == "right" ? EndzoneSide::Right : EndzoneSide::Left;
    if (parts[0] == "name")
        editor.setEndzoneName(side, utf8(parts[2]));
    else
        editor.setEndzoneColour(side, kEndzoneColours[parts[2].toUInt()]);
}

// The image the edits make of image, made in a data folder that is thrown away.
QByteArray imageAfter(const QByteArray& image, const QStringList& edits) {
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    QTemporaryDir scratch;
    qputenv("XDG_DATA_HOME", scratch.path().toLocal8Bit());
    QByteArray result;
    {
        EditorOnRom on(image);
        for (const QString& edit : edits)
            make(on.editor, edit);
        result = on.rom.bytes();
    }
    qputenv("XDG_DATA_HOME", data);
    return result;
}

// The bytes of the span at first..last from one image, the rest from another.
QByteArray spliced(QByteArray image, const QByteArray& from, qint64 first, qint64 last) {
    image.replace(first, last - first + 1, from.mid(first, last - first + 1));
    return image;
}

// The data folder of the tests, and one of a second copy of the program, set in turn.
class DataFolders {
public:
    DataFolders() : m_own(qgetenv("XDG_DATA_HOME")) {}
    ~DataFolders() { useOwn(); }
    void useOwn() { qputenv("XDG_DATA_HOME", m_own); }
    void useOther() { qputenv("XDG_DATA_HOME", m_other.path().toLocal8Bit()); }

private:
    QByteArray m_own;
    QTemporaryDir m_other;
};

bool saysDamage(const QStringList& notices) {
    return std::any_of(notices.begin(), notices.end(), [](const QString& notice) {
        return notice.startsWith(QStringLiteral("The history of \""));
    });
}

// A journal of the first version, as QOB wrote it before changes had commits: a header, then
// for each record its body length, the body and the CRC-32 of both.
class OlderJournal {
public:
    explicit OlderJournal(const QString& romPath) {
        const QByteArray path = QFileInfo(romPath).canonicalFilePath().toUtf8();
        m_bytes = "QOB journal\n";
        put<quint32>(m_bytes, 1);
        put<quint64>(m_bytes, 42);
        put<quint32>(m_bytes, quint32(path.size()));
        m_bytes += path;
        put<quint32>(m_bytes, crc(m_bytes));
    }
    void add(EntryKind kind, quint64 sequence, quint64 target, EndzoneSide side, EndzonePart part,
             const RomChange& change) {
        QByteArray body;
        for (quint8 byte : {quint8(kind), quint8(side), quint8(part), quint8(0)})
            put<quint8>(body, byte);
        put<quint64>(body, sequence);
        put<qint64>(body, 1700000000000 + qint64(sequence));
        put<quint64>(body, target);
        put<qint64>(body, change.first);
        put<quint32>(body, quint32(change.before.size()));
        put<quint32>(body, quint32(change.after.size()));
        body += qbytes(change.before + change.after);
        QByteArray record;
        put<quint32>(record, quint32(body.size()));
        record += body;
        put<quint32>(record, crc(record));
        m_bytes += record;
    }
    const QByteArray& bytes() const { return m_bytes; }

private:
    template <typename T> static void put(QByteArray& out, T value) {
        char bytes[sizeof(T)];
        qToLittleEndian(value, bytes);
        out.append(bytes, sizeof(T));
    }
    static quint32 crc(const QByteArray& bytes) {
        return quint32(
            ::crc32(0L, reinterpret_cast<const Bytef*>(bytes.constData()), uInt(bytes.size())));
    }
    QByteArray m_bytes;
};

// A situation the history meets, made on a ROM: the ROM's image once it is made, which opening
// it, for editing or for reading, and any step the history then offers must leave as it is.
using Situation = std::function<void(const RomOnDisk& rom, DataFolders& folders)>;

} // namespace

Q_DECLARE_METATYPE(Situation)

class TestHistoryEvidence : public QObject {
    Q_OBJECT

private slots:
    void otherProgramsChangesStay_data();
    void otherProgramsChangesStay();
    void cutOffChange_data();
    void cutOffChange();
    void cutOffOnReadOnlyRom();
    void unusableJournalIsLeftAsItIs_data();
    void unusableJournalIsLeftAsItIs();
    void undoTakesBackWhatTheMenuNames();
    void trimmingKeepsEverySpansBytes();
    void longRomNames_data();
    void longRomNames();
    void olderJournals_data();
    void olderJournals();
};

void TestHistoryEvidence::otherProgramsChangesStay_data() {
    QTest::addColumn<Situation>("situation");
    QTest::addColumn<bool>("damageTold");

    // A second copy of the program that keeps its history elsewhere names the end zone with
    // the letters of both of this copy's names: LIARS is a mix of BEARS and LIONS, byte for
    // byte, yet this copy's changes were whole.
    QTest::newRow("another data folder, a name that mixes two of ours")
        << Situation([](const RomOnDisk& rom, DataFolders& folders) {
               {
                   RomEditor ours;
                   acceptRom(ours, rom.path());
                   make(ours, "name:left:bears");
                   make(ours, "name:left:lions");
               }
               folders.useOther();
               RomEditor theirs;
               acceptRom(theirs, rom.path());
               make(theirs, "name:left:liars");
               folders.useOwn();
           })
        << false;
    // Another program's bytes that happen to be a mix of the newest change's before and after.
    QTest::newRow("another program, a mix of the newest change's bytes")
        << Situation([](const RomOnDisk& rom, DataFolders&) {
               QByteArray before = rom.bytes();
               {
                   RomEditor ours;
                   acceptRom(ours, rom.path());
                   make(ours, "name:right:titans");
               }
               const QByteArray after = rom.bytes();
               const qint64 first = rom_offsets::kRight.nameFirst;
               const qint64 half = (rom_offsets::kRight.nameLast - first) / 2;
               synthetic::writeFile(rom.path(), spliced(after, before, first, first + half));
           })
        << false;
    // One bit flipped in the newest change's record: the history stops before it, and the
    // ROM, which holds that change, is left as it is.
    QTest::newRow("a damaged journal tail") << Situation([](const RomOnDisk& rom, DataFolders&) {
        RomEditor ours;
        acceptRom(ours, rom.path());
        make(ours, "name:left:bears");
        make(ours, "name:left:lions");
        const qint64 before = QFileInfo(journalOf(rom.path())).size();
        make(ours, "name:left:giants");
        QByteArray journal = synthetic::readFile(journalOf(rom.path()));
        journal[before + 40] = char(journal[before + 40] ^ 0x10);
        synthetic::writeFile(journalOf(rom.path()), journal);
    }) << true;
}

// After each situation, opening the ROM, for editing or for reading, and undo, redo and revert
// write nothing over what another program or a damaged journal left: the history says why it
// reaches back no further, and each step is refused.
void TestHistoryEvidence::otherProgramsChangesStay() {
    QFETCH(Situation, situation);
    QFETCH(bool, damageTold);
    DataFolders folders;
    RomOnDisk rom;
    situation(rom, folders);
    const QByteArray found = rom.bytes();
    const QByteArray journal = synthetic::readFile(journalOf(rom.path()));

    RomEditor reader;
    const RomCheck read = reader.openRom(fsPath(rom.path()), RomEditor::OpenFor::Reading);
    QCOMPARE(read.result, CheckResult::Supported);
    QCOMPARE(saysDamage(qlines(read.notices)), damageTold);
    QCOMPARE(read.notices.size(), damageTold ? 1 : 0);
    QOB_COMPARE_IMAGE(rom.bytes(), found);
    QCOMPARE(synthetic::readFile(journalOf(rom.path())), journal);

    RomEditor editor;
    const RomCheck opened = editor.openRom(fsPath(rom.path()));
    QCOMPARE(opened.notices.size(), damageTold ? 1 : 0);
    QOB_COMPARE_IMAGE(rom.bytes(), found);
    QVERIFY2(!editor.history().limit.empty(), "the history does not say why it stops");
    QVERIFY(!editor.history().canUndo());
    QCOMPARE(editor.undo().written, false);
    QCOMPARE(editor.redo().written, false);
    const StepOutcome revert = editor.revertToOriginal();
    QCOMPARE(revert.written, false);
    QVERIFY2(qtext(revert.message).contains("changed by another program"),
             qPrintable(qtext(revert.message)));
    QOB_COMPARE_IMAGE(rom.bytes(), found);
}

void TestHistoryEvidence::cutOffChange_data() {
    QTest::addColumn<QStringList>("edits");  // the edits made before the change cut off
    QTest::addColumn<QString>("step");       // the change cut off: an edit, or undo or revert
    QTest::addColumn<QList<int>>("written"); // the spans it had written, whole (0 colour,
                                             // 1 left name, 2 right name)
    QTest::addColumn<int>("halfWritten");    // and the span it left half written, or -1
    QTest::addColumn<bool>("finished");      // whether the ROM then holds it whole

    QTest::newRow("an edit, half written")
        << QStringList{"name:left:bears"} << "name:left:lions" << QList<int>{} << 1 << false;
    QTest::newRow("an edit, whole, its commit lost")
        << QStringList{} << "name:right:titans" << QList<int>{2} << -1 << true;
    QTest::newRow("an edit, not written at all")
        << QStringList{} << "colour:left:3" << QList<int>{} << -1 << false;
    QTest::newRow("a revert of three, one span written")
        << QStringList{"name:left:bears", "colour:left:3", "name:right:titans"} << "revert"
        << QList<int>{0} << -1 << false;
    QTest::newRow("a revert of three, two written and one half")
        << QStringList{"name:left:bears", "colour:left:3", "name:right:titans"} << "revert"
        << QList<int>{0, 1} << 2 << false;
    QTest::newRow("an undo of a revert, all three written")
        << QStringList{"name:left:bears", "colour:left:3", "name:right:titans", "revert"} << "undo"
        << QList<int>{0, 1, 2} << -1 << true;
}

// A change whose journal records lack their commit was cut off by a crash. Reading the ROM
// only tells of it; opening it for editing judges it by its spans alone: finished, it is kept;
// otherwise every span goes back to what it held before it, with one notice when any was
// written. The history then holds the change exactly when the ROM does.
void TestHistoryEvidence::cutOffChange() {
    QFETCH(QStringList, edits);
    QFETCH(QString, step);
    QFETCH(QList<int>, written);
    QFETCH(int, halfWritten);
    QFETCH(bool, finished);
    RomOnDisk rom;
    std::size_t doneBefore = 0;
    QByteArray before, after;
    {
        RomEditor editor;
        acceptRom(editor, rom.path());
        for (const QString& edit : edits)
            edit == "revert" ? void(editor.revertToOriginal()) : make(editor, edit);
        before = rom.bytes();
        doneBefore = editor.history().done;
        if (step == "revert")
            QVERIFY(editor.revertToOriginal().written);
        else if (step == "undo")
            QVERIFY(editor.undo().written);
        else
            make(editor, step);
        after = rom.bytes();
    }
    QVERIFY(unfinished::dropLastCommit(journalOf(rom.path())));
    QByteArray crashed = before;
    for (int span : written)
        crashed =
            spliced(crashed, after, journalSpan(span).bytes.first, journalSpan(span).bytes.last);
    if (halfWritten >= 0) {
        const RomSpan bytes = journalSpan(halfWritten).bytes;
        crashed = spliced(crashed, after, bytes.first, bytes.first + bytes.length() / 2);
    }
    QCOMPARE(crashed == after, finished);
    synthetic::writeFile(rom.path(), crashed);
    const QByteArray journal = synthetic::readFile(journalOf(rom.path()));
    const bool mended = !finished && crashed != before;

    RomEditor reader;
    const RomCheck read = reader.openRom(fsPath(rom.path()), RomEditor::OpenFor::Reading);
    QCOMPARE(read.notices.size(), mended ? 1 : 0);
    if (mended)
        QVERIFY2(qtext(read.notices[0]).contains("next change"),
                 qPrintable(qtext(read.notices[0])));
    QOB_COMPARE_IMAGE(rom.bytes(), crashed);
    QCOMPARE(synthetic::readFile(journalOf(rom.path())), journal);

    RomEditor editor;
    const RomCheck opened = editor.openRom(fsPath(rom.path()));
    QCOMPARE(opened.notices.size(), mended ? 1 : 0);
    if (mended)
        QVERIFY2(qtext(opened.notices[0]).contains("has put back") &&
                     qtext(opened.notices[0]).contains("rom.nes"),
                 qPrintable(qtext(opened.notices[0])));
    QOB_COMPARE_IMAGE(rom.bytes(), finished ? after : before);
    const std::size_t doneAfter = step == "undo" ? doneBefore - 1 : doneBefore + 1;
    QCOMPARE(editor.history().done, finished ? doneAfter : doneBefore);

    // Settled once: the next open finds nothing to say or to write.
    RomEditor next;
    QCOMPARE(qlines(next.openRom(fsPath(rom.path())).notices), QStringList());
    QOB_COMPARE_IMAGE(rom.bytes(), finished ? after : before);
    QCOMPARE(next.history().done, editor.history().done);
}

// A ROM that cannot be written keeps a change cut off as it is: its history is still shown, and
// the notice says why the change was not put back.
void TestHistoryEvidence::cutOffOnReadOnlyRom() {
    RomOnDisk rom;
    {
        RomEditor editor;
        acceptRom(editor, rom.path());
        make(editor, "name:left:bears");
        make(editor, "colour:right:5");
    }
    const QByteArray before = rom.bytes();
    {
        RomEditor editor;
        acceptRom(editor, rom.path());
        make(editor, "name:left:lions");
    }
    QVERIFY(unfinished::dropLastCommit(journalOf(rom.path())));
    const qint64 first = rom_offsets::kLeft.nameFirst;
    const qint64 half = (rom_offsets::kLeft.nameLast - first) / 2;
    const QByteArray crashed = spliced(before, rom.bytes(), first, first + half);
    QVERIFY(crashed != before && crashed != rom.bytes());
    synthetic::writeFile(rom.path(), crashed);
    QVERIFY(QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::ReadOther));
    // As root, permissions are no obstacle: the file is made immutable instead.
    const bool immutable = QProcess::execute("chattr", {"+i", rom.path()}) == 0 || ::geteuid() != 0;
    if (!immutable)
        QSKIP("chattr +i is not available here, and root writes any file");

    RomEditor editor;
    const RomCheck opened = editor.openRom(fsPath(rom.path()));
    QProcess::execute("chattr", {"-i", rom.path()});
    QCOMPARE(opened.result, CheckResult::Supported);
    QCOMPARE(opened.notices.size(), 1);
    QVERIFY2(qtext(opened.notices[0]).contains("could not put back") &&
                 qtext(opened.notices[0]).contains("rom.nes"),
             qPrintable(qtext(opened.notices[0])));
    QOB_COMPARE_IMAGE(rom.bytes(), crashed);
    QCOMPARE(editor.history().changes.size(), std::size_t(2));
    QCOMPARE(editor.history().done, std::size_t(2));
}

void TestHistoryEvidence::unusableJournalIsLeftAsItIs_data() {
    QTest::addColumn<QString>("obstacle");
    QTest::addColumn<QString>("reason");
    QTest::newRow("held by another program") << "lock"
                                             << "in use by another program";
    QTest::newRow("a folder in its place") << "folder"
                                           << "could not be opened";
}

// A journal that cannot be opened or locked is never written from memory: the edit is made,
// a notice says once that it cannot be undone after QOB closes, and the file keeps every byte,
// so that the changes it holds can still be taken back once it can be read again.
void TestHistoryEvidence::unusableJournalIsLeftAsItIs() {
    QFETCH(QString, obstacle);
    QFETCH(QString, reason);
    RomOnDisk rom;
    {
        RomEditor editor;
        acceptRom(editor, rom.path());
        make(editor, "name:left:bears");
    }
    const QString journalPath = journalOf(rom.path());
    const QByteArray journal = synthetic::readFile(journalPath);
    const QByteArray withColour = imageAfter(rom.bytes(), {"colour:left:3"});
    const QByteArray expected = imageAfter(withColour, {"name:right:titans"});

    RomEditor editor;
    acceptRom(editor, rom.path());
    QStringList notices;
    {
        std::unique_ptr<OtherProgramsLock> lock;
        if (obstacle == "lock") {
            lock = std::make_unique<OtherProgramsLock>(journalPath);
            QVERIFY(lock->locked());
        } else {
            QVERIFY(QFile::rename(journalPath, journalPath + ".kept"));
            QVERIFY(QDir().mkdir(journalPath));
        }
        make(editor, "colour:left:3");
        notices << qlines(editor.takeNotices());
        make(editor, "name:right:titans");
        notices << qlines(editor.takeNotices());
        if (obstacle == "folder") {
            QVERIFY(QDir().rmdir(journalPath));
            QVERIFY(QFile::rename(journalPath + ".kept", journalPath));
        }
    }
    QOB_COMPARE_IMAGE(rom.bytes(), expected);
    QCOMPARE(notices.size(), 1);
    QVERIFY2(notices[0].contains("cannot be undone after QOB closes") &&
                 notices[0].contains(reason),
             qPrintable(notices[0]));
    QCOMPARE(synthetic::readFile(journalPath), journal);
    // This editor's own changes are kept while it lives.
    QVERIFY(editor.undo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), withColour);

    // The journal on the disk still holds the first change, for the next editor to read.
    RomEditor next;
    acceptRom(next, rom.path());
    QCOMPARE(next.history().changes.size(), std::size_t(1));
    QCOMPARE(next.history().changes.front().part, EndzonePart::Name);
}

// An undo takes back the change the Edit menu named when it was chosen: when another copy
// changed the ROM since, nothing is written, the refusal says why, and the history then names
// that copy's change, which the next undo takes back.
void TestHistoryEvidence::undoTakesBackWhatTheMenuNames() {
    RomOnDisk rom;
    const QByteArray original = rom.bytes();
    RomEditor ours;
    acceptRom(ours, rom.path());
    make(ours, "name:left:bears");
    QCOMPARE(qtext(ours.history().changes.back().text()), QString("Left Endzone Name"));
    {
        RomEditor theirs;
        acceptRom(theirs, rom.path());
        make(theirs, "colour:right:5");
    }
    const QByteArray both = rom.bytes();
    const StepOutcome refused = ours.undo();
    QCOMPARE(refused.written, false);
    QCOMPARE(qtext(refused.message),
             QString("Another copy of QOB has changed \"rom.nes\" since; nothing "
                     "was undone. The Edit menu now names its newest change."));
    QOB_COMPARE_IMAGE(rom.bytes(), both);
    QCOMPARE(qtext(ours.history().changes.back().text()), QString("Right Endzone Color"));
    QVERIFY(ours.undo().written);
    QVERIFY(ours.undo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), original);
}

// However many changes the history held and trimmed, Revert to Original puts back every span
// QOB ever changed: each span's original bytes and its newest change are kept.
void TestHistoryEvidence::trimmingKeepsEverySpansBytes() {
    // Over a thousand changes, each synced: in memory, where a sync costs nothing.
    QTemporaryDir memory(QStringLiteral("/dev/shm/qob-trim-XXXXXX"));
    if (!memory.isValid())
        QSKIP("no /dev/shm here");
    const QByteArray data = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", memory.filePath("data").toLocal8Bit());
    const QString path = memory.filePath("rom.nes");
    const QByteArray original = synthetic::romImage();
    synthetic::writeFile(path, original);
    {
        RomEditor editor;
        acceptRom(editor, path);
        make(editor, "name:left:bears");
        for (int i = 0; i < 1150; ++i)
            make(editor, QStringLiteral("colour:right:%1").arg(i % 2 ? 5 : 8));
    }
    RomEditor editor;
    acceptRom(editor, path);
    QVERIFY(editor.history().changes.size() <= 1101);
    const StepOutcome revert = editor.revertToOriginal();
    qputenv("XDG_DATA_HOME", data);
    QVERIFY2(revert.written, qPrintable(qtext(revert.message)));
    QVERIFY2(!qtext(revert.message).contains("another program"), qPrintable(qtext(revert.message)));
    QOB_COMPARE_IMAGE(synthetic::readFile(path), original);
}

void TestHistoryEvidence::longRomNames_data() {
    QTest::addColumn<QString>("name");
    QTest::newRow("240 bytes") << QString(236, u'n') + ".nes";
    QTest::newRow("240 bytes of two-byte letters") << QString(118, u'\u00e9') + "ab.nes";
    QTest::newRow("two long names alike but at the end") << QString(230, u'n') + "-second.nes";
}

// A ROM whose name takes up most of what a file name may hold keeps its history all the same:
// the journal's name is cut to fit, and its hash still tells two such ROMs apart.
void TestHistoryEvidence::longRomNames() {
    QFETCH(QString, name);
    const QByteArray original = synthetic::romImage();
    RomOnDisk rom(original, name);
    RomOnDisk twin(original, QString(230, u'n') + "-first.nes");
    {
        RomEditor editor;
        QCOMPARE(qlines(editor.openRom(fsPath(rom.path())).notices), QStringList());
        make(editor, "name:left:bears");
        QCOMPARE(qlines(editor.takeNotices()), QStringList());
        RomEditor other;
        acceptRom(other, twin.path());
        make(other, "colour:left:3");
    }
    const QString journal = journalOf(rom.path());
    QVERIFY2(QFile::exists(journal), qPrintable(journal));
    QVERIFY(QFileInfo(journal).fileName().toUtf8().size() <= 255);
    QVERIFY(journal != journalOf(twin.path()));
    RomEditor next;
    acceptRom(next, rom.path());
    QCOMPARE(next.history().changes.size(), std::size_t(1));
    QVERIFY(next.undo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), original);
}

void TestHistoryEvidence::olderJournals_data() {
    QTest::addColumn<bool>("cutOff"); // the newest record's span left half written
    QTest::newRow("two changes, both written") << false;
    QTest::newRow("the newest change half written") << true;
}

// A journal of the first version is read as it was written: its changes are taken back, its
// newest record alone is judged by the ROM's bytes (it had no commit), and the next change
// writes the journal anew in the new version.
void TestHistoryEvidence::olderJournals() {
    QFETCH(bool, cutOff);
    const QByteArray original = synthetic::romImage();
    const QByteArray bears = imageAfter(original, {"name:left:bears"});
    const QByteArray both = imageAfter(bears, {"colour:left:3"});
    RomOnDisk rom(
        cutOff ? spliced(both, bears, rom_offsets::kLeft.colour[0], rom_offsets::kLeft.colour[0])
               : both);
    const RomSpan name = journalSpan(1).bytes;
    const RomSpan colour = journalSpan(0).bytes;
    const auto span = [](const QByteArray& image, RomSpan bytes) {
        return bytesOf(image.mid(bytes.first, bytes.length()));
    };
    OlderJournal journal(rom.path());
    journal.add(EntryKind::Original, 1, 0, EndzoneSide::Left, EndzonePart::Name,
                {name.first, span(original, name), {}});
    journal.add(EntryKind::Edit, 2, 2, EndzoneSide::Left, EndzonePart::Name,
                {name.first, span(original, name), span(bears, name)});
    journal.add(EntryKind::Original, 3, 0, EndzoneSide::Left, EndzonePart::Colour,
                {colour.first, span(bears, colour), {}});
    journal.add(EntryKind::Edit, 4, 4, EndzoneSide::Left, EndzonePart::Colour,
                {colour.first, span(bears, colour), span(both, colour)});
    QVERIFY(QDir().mkpath(QFileInfo(journalOf(rom.path())).path()));
    synthetic::writeFile(journalOf(rom.path()), journal.bytes());

    RomEditor editor;
    const RomCheck opened = editor.openRom(fsPath(rom.path()));
    QCOMPARE(opened.notices.size(), cutOff ? 1 : 0);
    QOB_COMPARE_IMAGE(rom.bytes(), cutOff ? bears : both);
    QCOMPARE(editor.history().done, std::size_t(cutOff ? 1 : 2));
    while (editor.history().canUndo())
        QVERIFY(editor.undo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), original);
    const QByteArray rewritten = synthetic::readFile(journalOf(rom.path()));
    QCOMPARE(qFromLittleEndian<quint32>(rewritten.constData() + 12), kJournalVersion);

    RomEditor next;
    acceptRom(next, rom.path());
    QCOMPARE(next.history().done, std::size_t(0));
    QVERIFY(next.redo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), bears);
}

QTEST_GUILESS_MAIN(TestHistoryEvidence)
#include "test_history_evidence.moc"

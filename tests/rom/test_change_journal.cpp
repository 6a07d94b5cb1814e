// A ROM's journal: the changes one editor writes are the history the next editor on the same
// ROM finds, and takes back byte for byte; a journal that is damaged keeps what of it is whole,
// is reported once and never has a byte it cannot vouch for written into the ROM.
#include "core_text.h"
#include "editor_on_rom.h"
#include "rom_offsets.h"
#include "storage/change_journal.h"

#include <QDateTime>
#include <QFile>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <algorithm>
#include <functional>

using synthetic::RomOnDisk;

namespace {

// One edit as the rows write it: name:left:TEXT or colour:right:INDEX (the colour list's order).
struct EditSpec {
    EndzoneSide side = EndzoneSide::Left;
    EndzonePart part = EndzonePart::Name;
    QString value;
};

EditSpec parse(const QString& spec) {
    const QStringList parts = spec.split(':');
    return {parts[1] == "right" ? EndzoneSide::Right : EndzoneSide::Left,
            parts[0] == "name" ? EndzonePart::Name : EndzonePart::Colour, parts[2]};
}

void make(RomEditor& editor, const QString& spec) {
    const EditSpec edit = parse(spec);
    if (edit.part == EndzonePart::Name)
        editor.setEndzoneName(edit.side, utf8(edit.value));
    else
        editor.setEndzoneColour(edit.side, kEndzoneColours[edit.value.toUInt()]);
}

// The image the edits make of image, made through an editor whose journal is thrown away.
QByteArray imageAfter(const QByteArray& image, const QStringList& edits) {
    EditorOnRom scratch(image);
    for (const QString& edit : edits)
        make(scratch.editor, edit);
    QFile::remove(QString::fromStdU16String(
        ChangeJournal(std::filesystem::canonical(fsPath(scratch.rom.path()))).path().u16string()));
    return scratch.rom.bytes();
}

// The journal the core keeps for the ROM at path: in the data folder this test was given.
QString journalOf(const QString& romPath) {
    return QString::fromStdU16String(
        ChangeJournal(std::filesystem::canonical(fsPath(romPath))).path().u16string());
}

QString menuText(const EditSpec& edit) {
    return QStringLiteral("%1 Endzone %2")
        .arg(edit.side == EndzoneSide::Left ? "Left" : "Right",
             edit.part == EndzonePart::Name ? "Name" : "Color");
}

// Kinds of damage, each made from the journal of two changes and the entry a third change
// appended to it.
using Damage = std::function<QByteArray(const QByteArray& journal, const QByteArray& third)>;

// The same journal as a newer QOB would write it: a higher version, with the header's checksum
// made to match. The header: "QOB journal\n", version (u32), generation (u64), path length (u32),
// path, CRC-32 of all that (u32); little-endian.
QByteArray fromNewerQob(QByteArray journal) {
    const qsizetype version = journal.indexOf('\n') + 1;
    qToLittleEndian<quint32>(99, journal.data() + version);
    const qsizetype pathLength = qFromLittleEndian<quint32>(journal.constData() + version + 12);
    const qsizetype end = version + 16 + pathLength;
    const auto sum = static_cast<quint32>(
        ::crc32(0L, reinterpret_cast<const Bytef*>(journal.constData()), uInt(end)));
    qToLittleEndian<quint32>(sum, journal.data() + end);
    return journal;
}

} // namespace

Q_DECLARE_METATYPE(FrontEnd)
Q_DECLARE_METATYPE(Damage)

class TestChangeJournal : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void changesOutliveTheEditor_data();
    void changesOutliveTheEditor();
    void damagedJournal_data();
    void damagedJournal();
};

void TestChangeJournal::initTestCase() {
    // Never the user's own data folder: CTest gives every test one of its own.
    const QString data = qEnvironmentVariable("XDG_DATA_HOME");
    QVERIFY2(!data.isEmpty(), "XDG_DATA_HOME is not set: run the test through ctest");
    RomOnDisk rom;
    QVERIFY2(journalOf(rom.path()).startsWith(data + "/QOB/"), qPrintable(journalOf(rom.path())));
}

void TestChangeJournal::changesOutliveTheEditor_data() {
    QTest::addColumn<QStringList>("edits");
    QTest::addColumn<FrontEnd>("frontEnd");

    QTest::newRow("a colour, from the window") << QStringList{"colour:left:3"} << FrontEnd::Window;
    QTest::newRow("a name, from the command line")
        << QStringList{"name:right:titans"} << FrontEnd::CommandLine;
    QTest::newRow("names and colours on both sides, one span twice")
        << QStringList{"name:left:bears", "colour:right:5", "name:left:giants", "colour:left:0",
                       "name:right:oilers"}
        << FrontEnd::Window;
}

// What one editor wrote, a new editor on the same ROM finds in its history, with the bytes the
// file held before and after each change; it takes every change back to the original file, byte
// for byte, and a third editor makes them all again.
void TestChangeJournal::changesOutliveTheEditor() {
    QFETCH(QStringList, edits);
    QFETCH(FrontEnd, frontEnd);
    RomOnDisk rom;
    const QByteArray original = rom.bytes();
    QList<QByteArray> images{original};
    const QDateTime start = QDateTime::currentDateTimeUtc().addMSecs(-1);
    {
        RomEditor writer(frontEnd);
        acceptRom(writer, rom.path());
        for (const QString& edit : edits) {
            make(writer, edit);
            images << rom.bytes();
        }
    }
    const QDateTime end = QDateTime::currentDateTimeUtc().addMSecs(1);
    QVERIFY(QFile::exists(journalOf(rom.path())));

    RomEditor reader;
    const RomCheck check = reader.openRom(fsPath(rom.path()));
    QCOMPARE(check.result, CheckResult::Supported);
    QCOMPARE(qlines(check.notices), QStringList());
    QOB_COMPARE_IMAGE(rom.bytes(), images.last());
    const History& history = reader.history();
    QCOMPARE(history.changes.size(), std::size_t(edits.size()));
    QCOMPARE(history.done, std::size_t(edits.size()));
    QVERIFY2(history.limit.empty(), qPrintable(qtext(history.limit)));
    QDateTime previous = start;
    for (qsizetype i = 0; i < edits.size(); ++i) {
        const HistoryChange& change = history.changes[std::size_t(i)];
        const EditSpec edit = parse(edits[i]);
        QCOMPARE(change.side, edit.side);
        QCOMPARE(change.part, edit.part);
        QCOMPARE(change.revert, false);
        QCOMPARE(change.frontEnd, frontEnd);
        QCOMPARE(qtext(change.text()), menuText(edit));
        const QDateTime time = QDateTime::fromMSecsSinceEpoch(change.time, Qt::UTC);
        QVERIFY2(time >= previous && time <= end, qPrintable(time.toString(Qt::ISODateWithMs)));
        previous = time;
        // Its spans hold the bytes of the file before and after it, and together make the one
        // image from the other.
        QVERIFY(!change.spans.empty());
        QByteArray made = images[i];
        for (const RomChange& span : change.spans) {
            const auto length = static_cast<qsizetype>(span.before.size());
            QCOMPARE(qbytes(span.before), images[i].mid(span.first, length));
            QCOMPARE(qbytes(span.after), images[i + 1].mid(span.first, length));
            made.replace(span.first, length, qbytes(span.after));
        }
        QOB_COMPARE_IMAGE(made, images[i + 1]);
    }

    for (qsizetype i = edits.size(); i > 0; --i) {
        const StepOutcome outcome = reader.undo();
        QVERIFY2(outcome.written, qPrintable(qtext(outcome.message)));
        QOB_COMPARE_IMAGE(rom.bytes(), images[i - 1]);
    }
    QVERIFY(!reader.history().canUndo());
    QCOMPARE(reader.undo().written, false);
    QOB_COMPARE_IMAGE(rom.bytes(), original);

    RomEditor third;
    QCOMPARE(qlines(third.openRom(fsPath(rom.path())).notices), QStringList());
    QCOMPARE(third.history().changes.size(), std::size_t(edits.size()));
    QCOMPARE(third.history().done, std::size_t(0));
    for (qsizetype i = 1; i <= edits.size(); ++i) {
        const StepOutcome outcome = third.redo();
        QVERIFY2(outcome.written, qPrintable(qtext(outcome.message)));
        QOB_COMPARE_IMAGE(rom.bytes(), images[i]);
    }
    QCOMPARE(qlines(third.takeNotices()), QStringList());
}

// What the ROM holds once every change the history keeps is taken back.
enum class EndsAs {
    Original,   // both changes taken back
    AsOpened,   // nothing to take back: as the damaged journal found it
    ThirdAlone, // the third change, which the history no longer reaches, and nothing else
};
Q_DECLARE_METATYPE(EndsAs)

void TestChangeJournal::damagedJournal_data() {
    QTest::addColumn<Damage>("damage");
    QTest::addColumn<bool>("thirdWritten"); // whether the ROM holds the third change
    QTest::addColumn<int>("changesKept");   // -1: the history stops short (limit), any number
    QTest::addColumn<EndsAs>("endsAs");
    QTest::addColumn<bool>("journalLeftAlone");
    QTest::addColumn<bool>("told"); // whether opening says the journal is damaged

    // The program ended while it appended the third change, before it wrote the ROM: that
    // change was never made, so nothing is lost and nothing is said.
    QTest::newRow("torn last entry")
        << Damage([](const QByteArray& journal, const QByteArray& third) {
               return journal + third.chopped(7);
           })
        << false << 2 << EndsAs::Original << false << false;
    QTest::newRow("torn last entry, only its first bytes")
        << Damage([](const QByteArray& journal, const QByteArray& third) {
               return journal + third.left(3);
           })
        << false << 2 << EndsAs::Original << false << false;
    // Whole, but a length no entry has: damage, not an unfinished append.
    QTest::newRow("impossible length at the end")
        << Damage([](const QByteArray& journal, const QByteArray& third) {
               QByteArray bad = third;
               bad[3] = char(0x7F);
               return journal + bad;
           })
        << false << 2 << EndsAs::Original << false << true;
    // A byte of the third entry's before-bytes changed on the disk. Written into the ROM, the
    // entry would have the undo put them back; unchecked, they would land in the file.
    const Damage badChecksum = [](const QByteArray& journal, QByteArray third) {
        const qsizetype span = rom_offsets::kLeft.nameLast - rom_offsets::kLeft.nameFirst + 1;
        third[third.size() - 4 - 2 * span + 5] ^= 0x5A;
        return journal + third;
    };
    QTest::newRow("bad checksum, a change never written")
        << badChecksum << false << 2 << EndsAs::Original << false << true;
    QTest::newRow("bad checksum, a change written")
        << badChecksum << true << -1 << EndsAs::ThirdAlone << false << true;
    QTest::newRow("truncated header")
        << Damage([](const QByteArray& journal, const QByteArray&) { return journal.left(20); })
        << false << 0 << EndsAs::AsOpened << false << true;
    // A newer QOB's journal is kept as it is, for that QOB: not read, not written over.
    QTest::newRow("newer version") << Damage([](const QByteArray& journal, const QByteArray&) {
        return fromNewerQob(journal);
    }) << false << 0 << EndsAs::AsOpened
                                   << true << true;
    // Far larger than any history QOB writes (a sparse file): what is read of it is whole.
    QTest::newRow("oversized file")
        << Damage([](const QByteArray& journal, const QByteArray&) { return journal; }) << false
        << 2 << EndsAs::Original << false << true;
}

// Two changes and a third, then the journal damaged: a new editor keeps the entries that are
// whole, says so in one line once, and its undos write only what those entries vouch for: the
// whole file ends as the original, or as it was found when nothing is left to take back, or,
// where the third change is in the ROM but not in the history, as the original with that
// change alone.
void TestChangeJournal::damagedJournal() {
    QFETCH(Damage, damage);
    QFETCH(bool, thirdWritten);
    QFETCH(int, changesKept);
    QFETCH(EndsAs, endsAs);
    QFETCH(bool, journalLeftAlone);
    QFETCH(bool, told);
    RomOnDisk rom;
    const QByteArray original = rom.bytes();
    const QString journalPath = journalOf(rom.path());
    const QStringList edits{"name:left:bears", "colour:right:5", "name:left:giants"};
    QByteArray twoChanges, journal, third;
    {
        RomEditor writer;
        acceptRom(writer, rom.path());
        make(writer, edits[0]);
        make(writer, edits[1]);
        twoChanges = rom.bytes();
        journal = synthetic::readFile(journalPath);
        make(writer, edits[2]);
        third = synthetic::readFile(journalPath).mid(journal.size());
        QVERIFY(!third.isEmpty());
    }
    if (!thirdWritten)
        synthetic::writeFile(rom.path(), twoChanges);
    const QByteArray inRom = rom.bytes();
    const QByteArray end = endsAs == EndsAs::Original   ? original
                           : endsAs == EndsAs::AsOpened ? inRom
                                                        : imageAfter(original, {edits[2]});
    const QByteArray damaged = damage(journal, third);
    synthetic::writeFile(journalPath, damaged);
    if (QTest::currentDataTag() == QLatin1String("oversized file")) {
        QFile file(journalPath);
        QVERIFY(file.resize(qint64(256) * 1024 * 1024));
    }
    const qint64 damagedSize = QFileInfo(journalPath).size();

    RomEditor editor;
    const RomCheck check = editor.openRom(fsPath(rom.path()));
    QCOMPARE(check.result, CheckResult::Supported);
    QCOMPARE(check.notices.size(), told ? 1 : 0);
    if (told)
        QVERIFY2(qtext(check.notices[0]).contains("rom.nes"), qPrintable(qtext(check.notices[0])));
    QOB_COMPARE_IMAGE(rom.bytes(), inRom);
    const History& history = editor.history();
    if (changesKept >= 0) {
        QCOMPARE(history.changes.size(), std::size_t(changesKept));
        QCOMPARE(history.done, std::size_t(changesKept));
    } else {
        QVERIFY2(!history.limit.empty(), "the history does not say why it stops short");
    }

    // Every change the history holds is taken back, and nothing else is written.
    while (editor.history().canUndo()) {
        const StepOutcome undone = editor.undo();
        QVERIFY2(undone.written, qPrintable("an undo wrote nothing: " + qtext(undone.message)));
    }
    QCOMPARE(editor.undo().written, false);
    QOB_COMPARE_IMAGE(rom.bytes(), end);
    // Said at most once: neither the undos nor the next change say it.
    const auto saysDamage = [](const QStringList& notices) {
        return std::any_of(notices.begin(), notices.end(), [](const QString& notice) {
            return notice.startsWith(QStringLiteral("The history of \""));
        });
    };
    QStringList later = qlines(editor.takeNotices());
    QVERIFY2(!saysDamage(later), qPrintable("reported again: " + later.join('|')));

    // A new change after the damage is kept: the next editor finds it (unless the journal is a
    // newer QOB's, which stays as it was).
    editor.setEndzoneColour(EndzoneSide::Left, kEndzoneColours[7]);
    later << qlines(editor.takeNotices());
    QVERIFY2(!saysDamage(later), qPrintable("reported again: " + later.join('|')));
    if (journalLeftAlone) {
        QCOMPARE(QFileInfo(journalPath).size(), damagedSize);
        QCOMPARE(synthetic::readFile(journalPath), damaged);
        return;
    }
    RomEditor next;
    QCOMPARE(qlines(next.openRom(fsPath(rom.path())).notices), QStringList());
    QVERIFY(next.history().canUndo());
    QCOMPARE(next.history().changes.back().part, EndzonePart::Colour);
    QCOMPARE(next.history().changes.back().side, EndzoneSide::Left);
    QVERIFY(next.undo().written);
    QOB_COMPARE_IMAGE(rom.bytes(), end);
}

QTEST_GUILESS_MAIN(TestChangeJournal)
#include "test_change_journal.moc"

// qob-cli's history of a ROM, as a user meets it across runs: each command in a process of its
// own, on synthetic ROMs, with a data folder of the test's own. Every step must leave the whole
// file as it should be, byte for byte, and every refusal must leave it as it was.
#include "cli_test_support.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "game/endzone_colours.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"
#include "unfinished_change.h"

#include <QtTest>

using cli::ageFile;
using cli::qobCli;
using cli::Run;
using synthetic::RomOnDisk;

// Commands run one after another on one ROM, each without the ROM (it comes last): qob-cli's
// arguments ("name", "left", "Bears"), or "window" and an edit's, for an edit made by the
// window's editor in this process.
using Commands = QList<QStringList>;

namespace {

// The local time of the child processes: half an hour off any whole-hour zone, so that a time
// printed in UTC, or in the zone of the machine, shows.
constexpr char kTimeZone[] = "QOB-5:30";
constexpr int kTimeZoneOffset = 5 * 3600 + 30 * 60;

// The left end zone's colour bytes hold dark red, the right one's a code of no colour; every
// other byte is the synthetic image's, so that each name area holds custom art.
QByteArray startImage() {
    QByteArray image = synthetic::romImage();
    for (qint64 offset : rom_offsets::kLeft.colour)
        image[offset] = '\x07';
    image[rom_offsets::kRight.colour[0]] = '\x3B';
    return image;
}

EndzoneSide sideOf(const QString& word) {
    return word == QLatin1String("left") ? EndzoneSide::Left : EndzoneSide::Right;
}

// Runs one command on the ROM at rom; the window's edits give exit status 0 and their
// confirmation.
Run runOn(const QStringList& command, const QString& rom) {
    if (command.value(0) != QLatin1String("window"))
        return qobCli(command + QStringList{rom});
    RomEditor editor(FrontEnd::Window);
    if (editor.openRom(fsPath(rom)).result != CheckResult::Supported)
        return {};
    const EndzoneSide side = sideOf(command.value(2));
    const std::string confirmation =
        command.value(1) == QLatin1String("name")
            ? editor.setEndzoneName(side, utf8(command.value(3)))
            : editor.setEndzoneColour(side, *colourNamed(utf8(command.value(3))));
    return {0, qbytes(confirmation) + '\n', {}};
}

// Runs the commands in turn; fails unless each is done.
#define QOB_RUN_ALL(commands, rom)                                                                 \
    do {                                                                                           \
        for (const QStringList& qobCommand : (commands)) {                                         \
            const Run qobRun = runOn(qobCommand, (rom));                                           \
            QVERIFY2(qobRun.exitCode == 0 && qobRun.err.isEmpty(),                                 \
                     qPrintable(qobCommand.join(u' ') + ": " + QString::fromUtf8(qobRun.err)));    \
        }                                                                                          \
    } while (false)

// Fails unless the run refused with one line on stderr and wrote nothing into the ROM at path,
// which held bytes and was aged before the run.
#define QOB_VERIFY_REFUSED(run, path, bytes)                                                       \
    do {                                                                                           \
        QCOMPARE((run).exitCode, 1);                                                               \
        QVERIFY((run).out.isEmpty());                                                              \
        QVERIFY2((run).err.startsWith("qob-cli: ") && (run).err.count('\n') == 1,                  \
                 (run).err.constData());                                                           \
        QOB_VERIFY_UNTOUCHED((path), (bytes));                                                     \
    } while (false)

// The span an edit of side and part writes, first byte and length.
struct Span {
    qint64 first;
    qint64 size;
};

Span spanOf(EndzoneSide side, EndzonePart part) {
    const rom_offsets::Endzone& endzone = rom_offsets::of(side);
    if (part == EndzonePart::Name)
        return {endzone.nameFirst, endzone.nameLast - endzone.nameFirst + 1};
    return {endzone.colourFirst(), endzone.colourLast() - endzone.colourFirst() + 1};
}

} // namespace

Q_DECLARE_METATYPE(EndzoneSide)
Q_DECLARE_METATYPE(EndzonePart)

class TestQobCliHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void undoAndRedo_data();
    void undoAndRedo();
    void historyLines_data();
    void historyLines();
    void revertToOriginal();
    void refusals_data();
    void refusals();
    void unwritableDataFolder_data();
    void unwritableDataFolder();
    void recovery_data();
    void recovery();
    void patchesRecordNothing_data();
    void patchesRecordNothing();
};

void TestQobCliHistory::initTestCase() {
    qputenv("TZ", kTimeZone);
}

void TestQobCliHistory::undoAndRedo_data() {
    QTest::addColumn<Commands>("earlier"); // edits made before the one taken back
    QTest::addColumn<QStringList>("edit");
    QTest::addColumn<QString>("undone"); // what undo prints
    QTest::addColumn<QString>("redone"); // and redo

    QTest::newRow("a name over custom art")
        << Commands{} << QStringList{"name", "left", "Bears"}
        << "The left endzone name has been changed back to its earlier art."
        << "The left endzone name has been changed to BEARS.";
    QTest::newRow("a name over the window's name")
        << Commands{{"window", "name", "right", "Lions"}} << QStringList{"name", "right", "Titans"}
        << "The right endzone name has been changed back to LIONS."
        << "The right endzone name has been changed to TITANS.";
    QTest::newRow("the left colour, in two bytes")
        << Commands{{"name", "left", "Bears"}} << QStringList{"colour", "left", "light blue"}
        << "The Color for the left endzone has been changed back to dark red."
        << "The Color for the left endzone has been changed to light blue.";
    QTest::newRow("the right colour, over a code of no colour")
        << Commands{} << QStringList{"colour", "right", "0x18"}
        << "The Color for the right endzone has been changed back to 0x3B."
        << "The Color for the right endzone has been changed to gold.";
}

// An edit is taken back by undo in a later run, and made again by redo, each giving the whole
// file as it was; undo goes on back to the file as it first was, and stops there.
void TestQobCliHistory::undoAndRedo() {
    QFETCH(Commands, earlier);
    QFETCH(QStringList, edit);
    QFETCH(QString, undone);
    QFETCH(QString, redone);
    const cli::OwnDataFolder data;
    const QByteArray image = startImage();
    RomOnDisk rom(image);
    QOB_RUN_ALL(earlier, rom.path());
    const QByteArray before = rom.bytes();
    QOB_RUN_ALL(Commands{edit}, rom.path());
    const QByteArray after = rom.bytes();
    QVERIFY(after != before);

    const Run undo = qobCli({QStringLiteral("undo"), rom.path()});
    QCOMPARE(undo.exitCode, 0);
    QCOMPARE(QString::fromUtf8(undo.out), undone + u'\n');
    QVERIFY(undo.err.isEmpty());
    QOB_COMPARE_IMAGE(rom.bytes(), before);

    const Run redo = qobCli({QStringLiteral("redo"), rom.path()});
    QCOMPARE(redo.exitCode, 0);
    QCOMPARE(QString::fromUtf8(redo.out), redone + u'\n');
    QVERIFY(redo.err.isEmpty());
    QOB_COMPARE_IMAGE(rom.bytes(), after);

    ageFile(rom.path());
    QOB_VERIFY_REFUSED(qobCli({QStringLiteral("redo"), rom.path()}), rom.path(), after);

    for (qsizetype i = 0; i <= earlier.size(); ++i) {
        const Run back = qobCli({QStringLiteral("undo"), rom.path()});
        QCOMPARE(back.exitCode, 0);
        QVERIFY(back.err.isEmpty());
    }
    QOB_COMPARE_IMAGE(rom.bytes(), image);
    ageFile(rom.path());
    QOB_VERIFY_REFUSED(qobCli({QStringLiteral("undo"), rom.path()}), rom.path(), image);
}

void TestQobCliHistory::historyLines_data() {
    QTest::addColumn<Commands>("commands");
    // Each change's line after its time; "window" at the start of a line for a change the
    // window made (the lines do not say it; the JSON does).
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("no changes") << Commands{} << QStringList{};
    QTest::newRow("edits on both sides")
        << Commands{{"name", "left", "Bears"}, {"colour", "right", "light blue"}}
        << QStringList{"edit\tleft\tname\tcustom art\tBEARS",
                       "edit\tright\tcolour\t0x3B\tlight blue"};
    QTest::newRow("a blank name, a colour by the window, one undone")
        << Commands{{"name", "right", "  "},
                    {"window", "colour", "left", "gold"},
                    {"name", "left", "Lions"},
                    {"undo"}}
        << QStringList{"edit\tright\tname\tcustom art\tblank",
                       "window edit\tleft\tcolour\tdark red\tgold",
                       "edit (undone)\tleft\tname\tcustom art\tLIONS"};
    QTest::newRow("a revert over both sides, undone")
        << Commands{{"name", "left", "Bears"},
                    {"colour", "left", "teal"},
                    {"window", "name", "right", "Titans"},
                    {"revert"},
                    {"undo"}}
        << QStringList{"edit\tleft\tname\tcustom art\tBEARS", "edit\tleft\tcolour\tdark red\tteal",
                       "window edit\tright\tname\tcustom art\tTITANS",
                       "revert (undone)\tleft\tcolour\tteal\tdark red\tleft\tname\tBEARS\tcustom "
                       "art\tright\tname\tTITANS\tcustom art"};
    QTest::newRow("a revert made again")
        << Commands{{"name", "left", "Bears"}, {"revert"}, {"undo"}, {"redo"}}
        << QStringList{"edit\tleft\tname\tcustom art\tBEARS",
                       "revert\tleft\tname\tBEARS\tcustom art"};
}

// history prints one line per change, oldest first, with its local time, and --json the same
// as one object with the time in UTC; neither writes anything.
void TestQobCliHistory::historyLines() {
    QFETCH(Commands, commands);
    QFETCH(QStringList, lines);
    const cli::OwnDataFolder data;
    RomOnDisk rom(startImage());
    const QDateTime start = QDateTime::currentDateTimeUtc().addSecs(-1);
    QOB_RUN_ALL(commands, rom.path());
    const QDateTime end = QDateTime::currentDateTimeUtc().addSecs(1);
    const QByteArray image = rom.bytes();
    ageFile(rom.path());

    const Run text = qobCli({QStringLiteral("history"), rom.path()});
    QCOMPARE(text.exitCode, 0);
    QVERIFY(text.err.isEmpty());
    const Run json = qobCli({QStringLiteral("history"), QStringLiteral("--json"), rom.path()});
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.err.isEmpty());
    QCOMPARE(json.out.count('\n'), 1);
    QOB_VERIFY_UNTOUCHED(rom.path(), image);

    QStringList printed = QString::fromUtf8(text.out).split(u'\n');
    QCOMPARE(printed.takeLast(), QString()); // every line ends with a newline
    QCOMPARE(printed.size(), lines.size());
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    QCOMPARE(object.keys(), (QStringList{"changes", "limit"}));
    QVERIFY(object.value("limit").isNull());
    const QJsonArray changes = object.value("changes").toArray();
    QCOMPARE(changes.size(), lines.size());

    QDateTime previous = start;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString expected = lines[i];
        const bool window = expected.startsWith(QLatin1String("window "));
        if (window)
            expected.remove(0, 7);
        const QString line = printed[i];
        QCOMPARE(line.section(u'\t', 1), expected);

        const QJsonObject change = changes[i].toObject();
        QCOMPARE(change.keys(), (QStringList{"after", "before", "frontEnd", "part", "revert",
                                             "side", "spans", "time", "undone"}));
        // The time, in UTC, between the first command and the last, in the order of the
        // changes; the line gives it in the local zone.
        const QString timeText = change.value("time").toString();
        QVERIFY2(timeText.endsWith(u'Z'), qPrintable(timeText));
        const QDateTime time = QDateTime::fromString(timeText, Qt::ISODate);
        QVERIFY2(time >= previous && time <= end, qPrintable(timeText));
        previous = time;
        QCOMPARE(line.section(u'\t', 0, 0),
                 time.toOffsetFromUtc(kTimeZoneOffset).toString("yyyy-MM-dd HH:mm:ss"));

        QCOMPARE(change.value("frontEnd").toString(),
                 window ? QStringLiteral("window") : QStringLiteral("command line"));
        const QString kind = expected.section(u'\t', 0, 0);
        QCOMPARE(change.value("revert").toBool(), kind.startsWith(QLatin1String("revert")));
        QCOMPARE(change.value("undone").toBool(), kind.endsWith(QLatin1String("(undone)")));
        // The spans as the line gives them, four fields each; the first also as the change's
        // own members.
        const QStringList fields = expected.section(u'\t', 1).split(u'\t');
        const QJsonArray spans = change.value("spans").toArray();
        QCOMPARE(spans.size() * 4, fields.size());
        for (qsizetype s = 0; s < spans.size(); ++s) {
            const QJsonObject span = spans[s].toObject();
            QCOMPARE(span.keys(), (QStringList{"after", "before", "part", "side"}));
            const QStringList got{span.value("side").toString(), span.value("part").toString(),
                                  span.value("before").toString(), span.value("after").toString()};
            QCOMPARE(got, fields.mid(s * 4, 4));
        }
        for (const char* key : {"side", "part", "before", "after"})
            QCOMPARE(change.value(key), spans.first().toObject().value(key));
    }
}

// Revert puts back the original bytes of every span changed, by either front end on both
// sides over custom art: the whole file is the original again. Undo takes the revert back,
// redo makes it again.
void TestQobCliHistory::revertToOriginal() {
    const cli::OwnDataFolder data;
    const QByteArray image = startImage();
    RomOnDisk rom(image);
    QOB_RUN_ALL((Commands{{"name", "left", "Bears"},
                          {"window", "colour", "left", "gold"},
                          {"window", "name", "right", "Titans"},
                          {"colour", "right", "light blue"},
                          {"name", "left", "Lions"},
                          {"name", "right", "Jets"}}),
                rom.path());
    const QByteArray changed = rom.bytes();
    for (EndzoneSide side : kEndzoneSides)
        for (EndzonePart part : {EndzonePart::Name, EndzonePart::Colour}) {
            const Span span = spanOf(side, part);
            QVERIFY(changed.mid(span.first, span.size) != image.mid(span.first, span.size));
        }

    const Run revert = qobCli({QStringLiteral("revert"), rom.path()});
    QCOMPARE(revert.exitCode, 0);
    QVERIFY(revert.err.isEmpty());
    QCOMPARE(revert.out.count('\n'), 1);
    QOB_COMPARE_IMAGE(rom.bytes(), image);

    // Nothing is left to put back.
    ageFile(rom.path());
    QOB_VERIFY_REFUSED(qobCli({QStringLiteral("revert"), rom.path()}), rom.path(), image);

    const Run undo = qobCli({QStringLiteral("undo"), rom.path()});
    QCOMPARE(undo.exitCode, 0);
    QVERIFY(undo.err.isEmpty());
    QOB_COMPARE_IMAGE(rom.bytes(), changed);
    const Run redo = qobCli({QStringLiteral("redo"), rom.path()});
    QCOMPARE(redo.exitCode, 0);
    QVERIFY(redo.err.isEmpty());
    QCOMPARE(redo.out.count('\n'), 1);
    QOB_COMPARE_IMAGE(rom.bytes(), image);
}

void TestQobCliHistory::refusals_data() {
    QTest::addColumn<Commands>("edits");
    QTest::addColumn<QString>("other"); // what another program did: "left name", "fresh copy"
    QTest::addColumn<int>("undoable");  // changes that undo still takes back

    QTest::newRow("the newest change's span, changed by another program")
        << Commands{{"name", "left", "Bears"}} << "left name" << 0;
    QTest::newRow("an older change's span, changed by another program")
        << Commands{{"name", "left", "Bears"}, {"colour", "right", "gold"}} << "left name" << 1;
    QTest::newRow("a fresh copy of the game at the same path")
        << Commands{{"name", "left", "Bears"},
                    {"window", "colour", "right", "gold"},
                    {"name", "left", "Lions"}}
        << "fresh copy" << 0;
    // Each span holds what it held before QOB's only change to it, as if that change had never
    // been written.
    QTest::newRow("a fresh copy after one change to each end zone")
        << Commands{{"name", "left", "Bears"}, {"window", "colour", "right", "gold"}}
        << "fresh copy" << 0;
}

// When another program changed a span, or the file is another copy of the game, the history
// reaches back only to that point and says why; undo and revert write nothing there.
void TestQobCliHistory::refusals() {
    QFETCH(Commands, edits);
    QFETCH(QString, other);
    QFETCH(int, undoable);
    const cli::OwnDataFolder data;
    const QByteArray image = startImage();
    RomOnDisk rom(image);
    QOB_RUN_ALL(edits, rom.path());

    QByteArray now = rom.bytes();
    if (other == QLatin1String("fresh copy")) {
        now = image;
        const QString copy = rom.dir() + QStringLiteral("/copy.nes");
        synthetic::writeFile(copy, now);
        QVERIFY(QFile::remove(rom.path()));
        QVERIFY(QFile::rename(copy, rom.path()));
    } else {
        // Four bytes of the name area that hold neither what QOB found nor what it wrote.
        const Span span = spanOf(EndzoneSide::Left, EndzonePart::Name);
        for (qint64 offset = span.first; offset < span.first + 4; ++offset) {
            now[offset] = static_cast<char>(image[offset] ^ 0x81);
            QVERIFY(now[offset] != rom.bytes()[offset]);
        }
        synthetic::writeFile(rom.path(), now);
    }
    ageFile(rom.path());

    const Run history = qobCli({QStringLiteral("history"), rom.path()});
    QCOMPARE(history.exitCode, 0);
    QVERIFY(history.err.isEmpty());
    const QStringList lines = QString::fromUtf8(history.out).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), undoable + 1);
    const QString& limit = lines.last();
    QVERIFY(!limit.contains(u'\t'));
    const Run json = qobCli({QStringLiteral("history"), QStringLiteral("--json"), rom.path()});
    const QJsonObject object = QJsonDocument::fromJson(json.out).object();
    QCOMPARE(object.value("limit").toString(), limit);
    QCOMPARE(object.value("changes").toArray().size(), undoable);
    QOB_VERIFY_UNTOUCHED(rom.path(), now);

    for (int i = 0; i < undoable; ++i) {
        const Run undo = qobCli({QStringLiteral("undo"), rom.path()});
        QCOMPARE(undo.exitCode, 0);
        QVERIFY(undo.err.isEmpty());
    }
    now = rom.bytes();
    ageFile(rom.path());
    for (const char* step : {"undo", "revert"})
        QOB_VERIFY_REFUSED(qobCli({QString::fromLatin1(step), rom.path()}), rom.path(), now);
}

void TestQobCliHistory::unwritableDataFolder_data() {
    QTest::addColumn<QString>("folder");
    QTest::newRow("a read-only data folder") << "read-only";
    QTest::newRow("a data folder that is a file") << "file";
}

// A history that cannot be kept costs only that: the edit is made, with its confirmation and
// exit status 0, and stderr says so once, naming the folder.
void TestQobCliHistory::unwritableDataFolder() {
    QFETCH(QString, folder);
    const QByteArray image = startImage();
    QByteArray expected;
    {
        const cli::OwnDataFolder scratch;
        RomOnDisk copy(image);
        QOB_RUN_ALL((Commands{{"name", "left", "Bears"}}), copy.path());
        expected = copy.bytes();
    }

    const cli::OwnDataFolder data;
    bool unprivileged = false;
    if (folder == QLatin1String("file")) {
        synthetic::writeFile(data.qobFolder(), "not a folder");
    } else {
        QVERIFY(QDir(data.path()).mkdir(QStringLiteral("QOB")));
        QVERIFY(QFile::setPermissions(data.qobFolder(),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        unprivileged = true;
    }
    RomOnDisk rom(image);
    QVERIFY(QFile::setPermissions(rom.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ReadOther |
                                                  QFileDevice::WriteOther));

    const Run run = qobCli(
        {QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("Bears"), rom.path()},
        unprivileged);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, QByteArray("The left endzone name has been changed to BEARS.\n"));
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("qob-cli: ")) && err.count(u'\n') == 1 &&
                 err.contains(data.qobFolder()),
             qPrintable(err));
    QOB_COMPARE_IMAGE(rom.bytes(), expected);
    if (folder == QLatin1String("file"))
        QCOMPARE(synthetic::readFile(data.qobFolder()), QByteArray("not a folder"));
    else
        QVERIFY(
            QDir(data.qobFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

void TestQobCliHistory::recovery_data() {
    QTest::addColumn<QStringList>("edit");
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<EndzonePart>("part");
    QTest::addColumn<bool>("newFirst"); // the torn span's first half holds the new bytes

    QTest::newRow("the left name, new bytes first")
        << QStringList{"name", "left", "Bears"} << EndzoneSide::Left << EndzonePart::Name << true;
    QTest::newRow("the right name, old bytes first")
        << QStringList{"name", "right", "Titans"} << EndzoneSide::Right << EndzonePart::Name
        << false;
    QTest::newRow("the left colour's two bytes, one of each")
        << QStringList{"colour", "left", "teal"} << EndzoneSide::Left << EndzonePart::Colour
        << true;
}

// A change cut off half written (the journal holds it but not its commit, and its span a mix
// of its bytes before and after) is only told of by the commands that read, show and history,
// which leave the ROM and its journal as they are; the next command that writes puts it back
// first, here an edit of the other end zone, and says so once.
void TestQobCliHistory::recovery() {
    QFETCH(QStringList, edit);
    QFETCH(EndzoneSide, side);
    QFETCH(EndzonePart, part);
    QFETCH(bool, newFirst);
    const cli::OwnDataFolder data;
    const QByteArray image = startImage();
    RomOnDisk rom(image);
    QOB_RUN_ALL(Commands{edit}, rom.path());
    const QByteArray after = rom.bytes();
    const QString journal = unfinished::journalOf(rom.path());
    QVERIFY(unfinished::dropLastCommit(journal));

    const Span span = spanOf(side, part);
    const qint64 half = span.size / 2;
    QByteArray torn = newFirst ? image : after;
    torn.replace(span.first, half, (newFirst ? after : image).mid(span.first, half));
    QVERIFY(torn != image && torn != after);
    synthetic::writeFile(rom.path(), torn);
    ageFile(rom.path());
    const QByteArray journalBytes = synthetic::readFile(journal);

    RomOnDisk tornCopy(torn);
    const Run expected = qobCli({QStringLiteral("show"), tornCopy.path()});
    for (const char* command : {"show", "history"}) {
        const Run run = qobCli({QString::fromLatin1(command), rom.path()});
        QCOMPARE(run.exitCode, 0);
        if (QByteArray(command) == "show")
            QCOMPARE(run.out, expected.out);
        else
            QVERIFY2(run.out.isEmpty(), run.out.constData());
        const QString err = QString::fromUtf8(run.err);
        QVERIFY2(err.startsWith(QStringLiteral("qob-cli: ")) && err.count(u'\n') == 1 &&
                     err.contains(QStringLiteral("rom.nes")) &&
                     err.contains(qtext(sideName(side)), Qt::CaseInsensitive) &&
                     err.contains(QStringLiteral("next change")),
                 qPrintable(err));
        QOB_VERIFY_UNTOUCHED(rom.path(), torn);
        QCOMPARE(synthetic::readFile(journal), journalBytes);
    }

    // The next change puts the span back first, then makes its own edit.
    const QStringList other{"colour", side == EndzoneSide::Left ? "right" : "left", "gold"};
    RomOnDisk scratch(image);
    {
        const cli::OwnDataFolder elsewhere;
        QOB_RUN_ALL(Commands{other}, scratch.path());
    }
    const Run change = qobCli(other + QStringList{rom.path()});
    QCOMPARE(change.exitCode, 0);
    const QString err = QString::fromUtf8(change.err);
    QVERIFY2(err.count(u'\n') == 1 && err.contains(QStringLiteral("has put back")),
             qPrintable(err));
    QOB_COMPARE_IMAGE(rom.bytes(), scratch.bytes());

    // The history holds the edit of the other end zone alone, and nothing is said again.
    ageFile(rom.path());
    const Run history = qobCli({QStringLiteral("history"), rom.path()});
    QCOMPARE(history.exitCode, 0);
    QVERIFY(history.err.isEmpty());
    QCOMPARE(history.out.count('\n'), 1);
    QOB_VERIFY_UNTOUCHED(rom.path(), scratch.bytes());
}

void TestQobCliHistory::patchesRecordNothing_data() {
    QTest::addColumn<QString>("format");
    QTest::newRow("IPS") << "ips";
    QTest::newRow("BPS") << "bps";
}

// An edit written as a patch changes nothing in the ROM, so it records nothing: no file in the
// data folder, nothing in the history, nothing to undo.
void TestQobCliHistory::patchesRecordNothing() {
    QFETCH(QString, format);
    const cli::OwnDataFolder data;
    const QByteArray image = startImage();
    RomOnDisk rom(image);
    ageFile(rom.path());
    const Run run =
        qobCli({QStringLiteral("name"), QStringLiteral("left"), QStringLiteral("Bears"), rom.path(),
                "--" + format, rom.dir() + QStringLiteral("/bears.") + format});
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.err.isEmpty());
    QDirIterator files(data.path(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QVERIFY2(!files.hasNext(), qPrintable(files.hasNext() ? files.next() : QString()));

    const Run history = qobCli({QStringLiteral("history"), rom.path()});
    QCOMPARE(history.exitCode, 0);
    QVERIFY(history.out.isEmpty());
    QOB_VERIFY_REFUSED(qobCli({QStringLiteral("undo"), rom.path()}), rom.path(), image);
}

QTEST_GUILESS_MAIN(TestQobCliHistory)
#include "test_qob_cli_history.moc"

// qob-cli as a user runs it: the real program in a child process, on synthetic ROMs. Every
// edit must give the window's text and the window's bytes, in place or through a patch, and
// every refusal must leave the ROM exactly as it was.
#include "cli_test_support.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "game/endzone_colours.h"
#include "game/endzone_reader.h"
#include "patch_appliers.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"

#include <QtTest>

using cli::ageFile;
using cli::qobCli;
using cli::Run;
using synthetic::RomOnDisk;

// Bytes put into a ROM: offset and value.
using ByteWrites = QMap<qint64, int>;

namespace {

// One edit as the window makes it: through RomEditor on a copy of the ROM, giving the text
// the window shows and the file it leaves.
struct WindowEdit {
    // The text RomEditor returns for the edit, turned into a QString by qtext; edits() expects
    // exactly this, in UTF-8 and followed by one newline, on qob-cli's standard output.
    QString confirmation;
    // The whole ROM image after the edit, taken from the editor's copy; it is the reference both
    // for a ROM edited in place and for the result of applying a patch to the untouched image.
    QByteArray file;
};

// Any command other than "name" is taken as a colour edit, and the colourNamed result is
// dereferenced, so for colours the value must be a name the list knows; that is why the rows pass
// windowValue here (for example "dark blue" for the typed code "0x02").
WindowEdit editInWindow(const QByteArray& image, const QString& command, EndzoneSide side,
                        const QString& value) {
    // The edit works on its own EditorOnRom built from the image, so the caller's image stays the
    // untouched starting point for the qob-cli run that follows.
    EditorOnRom copy(image);
    WindowEdit edit;
    if (command == QLatin1String("name"))
        edit.confirmation = qtext(copy.editor.setEndzoneName(side, utf8(value)));
    else
        edit.confirmation = qtext(copy.editor.setEndzoneColour(side, *colourNamed(utf8(value))));
    // Read only after the edit call, so it holds the bytes the editor left in its copy of the ROM.
    edit.file = copy.rom.bytes();
    return edit;
}

QString sideWord(EndzoneSide side) {
    // Every side other than Left maps to "right"; the same word serves as the command-line
    // argument and as the key of the side in show --json.
    return side == EndzoneSide::Left ? QStringLiteral("left") : QStringLiteral("right");
}

// The command line of an edit: options after the arguments, as the README shows them, except
// for a value that starts with a minus sign, which has to follow "--", after the options.
QStringList editArguments(const QString& command, EndzoneSide side, const QString& value,
                          const QString& rom, const QStringList& options = {}) {
    // For example, "-A-" with options {"--ips", p} gives "--ips p name left -- -A- ROM": the
    // options must come first, because everything after "--" is taken as a plain argument.
    if (value.startsWith(u'-'))
        return options + QStringList{command, sideWord(side), QStringLiteral("--"), value, rom};
    // Otherwise the options trail, as in "name left bears ROM --ips p"; with no options the list
    // is just the four arguments.
    return QStringList{command, sideWord(side), value, rom} + options;
}

// Edits that the window can make, as command lines give them.
struct EditRow {
    // Row label; edits_data joins it with the destination, as in "bps, empty name".
    const char* name;
    const char* command;
    EndzoneSide side;
    QString value;       // as typed on the command line
    QString windowValue; // as the window gets it
};

// Built once, as a function-local static; edits_data walks it for each of the three destinations,
// so its 11 rows become 33 test rows.
const QList<EditRow>& editRows() {
    // Name rows pass the same string to the command line and to the window; colour rows may
    // differ, as a code or capitals typed on the command line must land on the same list entry the
    // window would pick by its lower-case name.
    static const QList<EditRow> rows{
        {"left name", "name", EndzoneSide::Left, "bears", "bears"},
        {"right name", "name", EndzoneSide::Right, "Titans", "Titans"},
        {"nine letters", "name", EndzoneSide::Left, "Cardinals", "Cardinals"},
        {"empty name", "name", EndzoneSide::Right, "", ""},
        {"a name that starts with a minus sign, after --", "name", EndzoneSide::Left, "-A-", "-A-"},
        {"letters without glyphs", "name", EndzoneSide::Left, "Wiz 7-z.", "Wiz 7-z."},
        // Nine characters of two UTF-8 bytes each: nine, as in the window, not eighteen.
        {"nine non-ASCII letters", "name", EndzoneSide::Right, QString::fromUtf8("éàüöñçøåß"),
         QString::fromUtf8("éàüöñçøåß")},
        {"colour by name", "colour", EndzoneSide::Left, "light blue", "light blue"},
        {"colour by name in capitals", "colour", EndzoneSide::Right, "DARK Red", "dark red"},
        {"colour by code", "colour", EndzoneSide::Left, "0x02", "dark blue"},
        {"colour by lower-case code", "colour", EndzoneSide::Right, "0x2d", "gray"},
    };
    // The list is static, so the reference stays valid for every later call.
    return rows;
}

} // namespace

// Lets EndzoneSide serve as a QTest column type in edits_data and be read back with QFETCH in
// edits().
Q_DECLARE_METATYPE(EndzoneSide)

class TestQobCli : public QObject {
    Q_OBJECT

    // The histories of the ROMs that the tests edit, in this process and in qob-cli.
    cli::OwnDataFolder m_dataFolder;

private slots:
    // helpAndVersion and colours run once; each slot below with a _data partner runs once per row
    // of that table.
    void helpAndVersion();
    void colours();
    void check_data();
    void check();
    void checkUnreadable();
    void edits_data();
    void edits();
    void usageAndRefusals_data();
    void usageAndRefusals();
    void patchFileRules_data();
    void patchFileRules();
    void show_data();
    void show();
    void identity_data();
    void identity();
};

// Help must start with the usage line, contain every listed phrase and write nothing to stderr;
// version must be exactly one line.
void TestQobCli::helpAndVersion() {
    const Run help = qobCli({QStringLiteral("--help")});
    QCOMPARE(help.exitCode, 0);
    QVERIFY(help.out.startsWith("Usage: qob-cli [options] COMMAND"));
    // Each phrase is checked on its own, and QVERIFY2 names it, so a failure tells which part of
    // the help went missing.
    for (const char* word :
         {"Usage:", "show ROM", "check ROM", "name left|right TEXT ROM",
          "colour left|right COLOUR ROM", "colours", "history ROM", "undo ROM", "redo ROM",
          "revert ROM", "--ips", "--bps", "--force", "--json",
          "Exit status: 0 done, 1 refused or failed, "
          "2 usage error.",
          "A TEXT that begins with - goes after --", "qob-cli name left -- -ABC tsb.nes"})
        QVERIFY2(help.out.contains(word), word);
    // The help must not offer --help-all; usageAndRefusals expects that option to be refused as
    // unknown.
    QVERIFY(!help.out.contains("help-all"));
    QVERIFY(help.err.isEmpty());

    const Run version = qobCli({QStringLiteral("--version")});
    QCOMPARE(version.exitCode, 0);
    // QOB_PROJECT_VERSION is joined by string-literal concatenation, so the build has to define it
    // as a quoted string.
    QCOMPARE(version.out, QByteArray("qob-cli " QOB_PROJECT_VERSION "\n"));
    QVERIFY(version.err.isEmpty());
}

void TestQobCli::colours() {
    QByteArray expected;
    // The expected list follows kEndzoneColours in its order: name, tab, code text, newline per
    // colour.
    for (const EndzoneColour& colour : kEndzoneColours)
        expected += QByteArray(colour.name) + '\t' + qbytes(paletteCodeText(colour.code)) + '\n';
    const Run run = qobCli({QStringLiteral("colours")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.out, expected);
    QVERIFY(run.err.isEmpty());
    // Since the output already equals the list, this pins the list itself at twelve colours.
    QCOMPARE(run.out.count('\n'), 12);
}

void TestQobCli::check_data() {
    // kind picks how the file handed to check is spoiled or replaced; out is the exact standard
    // output expected.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    QTest::newRow("a supported ROM") << "rom" << 0 << QByteArray("supported\n");
    QTest::newRow("another signature byte") << "0xAB" << 1 << QByteArray("not supported\n");
    QTest::newRow("an empty file") << "empty" << 1 << QByteArray("not supported\n");
    QTest::newRow("no file") << "missing" << 1 << QByteArray("not supported\n");
    // A folder gets its own reason instead of "not supported", still with exit 1 and still on
    // standard output.
    QTest::newRow("a folder") << "folder" << 1 << QByteArray("cannot open: it is a folder\n");
}

void TestQobCli::check() {
    QFETCH(QString, kind);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    // Starts from a valid synthetic ROM; "0xAB" changes only the signature byte and "empty" leaves
    // a zero-byte file.
    QByteArray image = synthetic::romImage();
    if (kind == QLatin1String("0xAB"))
        image[synthetic::kSignatureOffset] = '\xAB';
    if (kind == QLatin1String("empty"))
        image.clear();
    // The ROM file is written and aged for every kind, even when check is pointed elsewhere, so
    // the untouched check at the end always has a file to inspect.
    RomOnDisk rom(image);
    ageFile(rom.path());
    QString path = rom.path();
    if (kind == QLatin1String("missing"))
        path = rom.dir() + QStringLiteral("/none.nes");
    if (kind == QLatin1String("folder"))
        path = rom.dir();

    const Run run = qobCli({QStringLiteral("check"), path});
    QCOMPARE(run.exitCode, exitCode);
    QCOMPARE(run.out, out);
    QVERIFY(run.err.isEmpty());
    // Bytes and the old modification time set by ageFile must both survive; merely rewriting the
    // same bytes would still fail here.
    QOB_VERIFY_UNTOUCHED(rom.path(), image);
    QVERIFY(!QFileInfo::exists(rom.dir() + QStringLiteral("/none.nes")));
}

void TestQobCli::checkUnreadable() {
    RomOnDisk rom;
    // Only the owner's write bit stays; run unprivileged, qob-cli is either the owner without read
    // permission or, under root, user 65534 with no permission at all, so the open fails either
    // way.
    QVERIFY(QFile::setPermissions(rom.path(), QFileDevice::WriteOwner));
    const Run run = qobCli({QStringLiteral("check"), rom.path()}, true);
    QCOMPARE(run.exitCode, 1);
    // The reason after "cannot open: " is the system's own text for the failed open.
    QCOMPARE(run.out, QByteArray("cannot open: Permission denied\n"));
}

void TestQobCli::edits_data() {
    // Rows are every edit row crossed with the ROM itself, an IPS patch and a BPS patch.
    QTest::addColumn<QString>("destination"); // "" for the ROM itself, or "ips" or "bps"
    QTest::addColumn<QString>("command");
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("windowValue");
    for (const QString& destination : {QString(), QStringLiteral("ips"), QStringLiteral("bps")}) {
        for (const EditRow& row : editRows())
            QTest::addRow("%s, %s", destination.isEmpty() ? "in place" : qPrintable(destination),
                          row.name)
                << destination << QString::fromLatin1(row.command) << row.side << row.value
                << row.windowValue;
    }
}

// Each edit gives the window's text, and the window's bytes in the ROM or in the patch.
void TestQobCli::edits() {
    QFETCH(QString, destination);
    QFETCH(QString, command);
    QFETCH(EndzoneSide, side);
    QFETCH(QString, value);
    QFETCH(QString, windowValue);
    const QByteArray image = synthetic::romImage();
    // The window's result is computed first, from its own copy, so both sides start from the
    // identical image.
    const WindowEdit window = editInWindow(image, command, side, windowValue);
    RomOnDisk rom(image);
    ageFile(rom.path());
    // For example "<dir>/change.bps"; in place it ends with a bare dot but is never passed, since
    // the options are then empty.
    const QString patchPath = rom.dir() + QStringLiteral("/change.") + destination;
    const QStringList options =
        destination.isEmpty() ? QStringList{} : QStringList{"--" + destination, patchPath};

    // The arguments follow editArguments, so a value starting with a minus sign goes after "--".
    const Run run = qobCli(editArguments(command, side, value, rom.path(), options));
    QCOMPARE(run.exitCode, 0);
    // Standard output must be the window's confirmation in UTF-8 plus exactly one newline, nothing
    // more.
    QCOMPARE(run.out, window.confirmation.toUtf8() + '\n');
    QVERIFY(run.err.isEmpty());

    if (destination.isEmpty()) {
        // In place, only the bytes are compared; the modification time has changed, so the
        // untouched check does not apply.
        QOB_COMPARE_IMAGE(rom.bytes(), window.file);
        return;
    }
    // With a patch the ROM must keep both its bytes and its old modification time.
    QOB_VERIFY_UNTOUCHED(rom.path(), image);
    const QByteArray patch = synthetic::readFile(patchPath);
    if (destination == QLatin1String("ips")) {
        QString error;
        // The patch is judged by what it produces on the original image, through the test's own
        // appliers, not by its exact bytes, so any valid encoding passes.
        const QByteArray applied = patches::applyIps(image, patch, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QOB_COMPARE_IMAGE(applied, window.file);
    } else {
        // BPS yields its target and its error together; an empty error means the patch applied.
        const patches::BpsApplied applied = patches::applyBps(image, patch);
        QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error));
        QOB_COMPARE_IMAGE(applied.target, window.file);
    }
    // Nothing else was left beside them: no temporary file, no backup.
    QCOMPARE(QDir(rom.dir()).entryList(QDir::Files | QDir::Hidden).size(), 2);
}

void TestQobCli::usageAndRefusals_data() {
    // ROM and PATCH are placeholders swapped for real paths in usageAndRefusals; exit 2 marks a
    // usage error, 1 a refusal.
    QTest::addColumn<QStringList>("arguments"); // ROM stands for the ROM's path
    QTest::addColumn<QString>("romKind");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // part of the first line on stderr

    // Ten characters, one more than the nine the edit rows accept; the non-ASCII one has 20 UTF-8
    // bytes but must still be counted as 10.
    const QString tenLetters = QStringLiteral("Tennessees");
    const QString tenNonAscii = QString::fromUtf8("éàüöñçøåßé");
    const QStringList colourLeft{"colour", "left", "red", "ROM"};
    const QStringList nameLeft{"name", "left", "Bears", "ROM"};

    QTest::newRow("no command") << QStringList{} << "rom" << 2 << "no command given";
    QTest::newRow("unknown command")
        << QStringList{"rename", "ROM"} << "rom" << 2 << "unknown command \"rename\"";
    QTest::newRow("name without its text")
        << QStringList{"name", "left", "ROM"} << "rom" << 2 << "name takes left or right";
    QTest::newRow("colour without a ROM")
        << QStringList{"colour", "left", "red"} << "rom" << 2 << "colour takes left or right";
    QTest::newRow("an argument too many")
        << QStringList{"name", "left", "Bears", "ROM", "ROM"} << "rom" << 2 << "name takes";
    QTest::newRow("check without a ROM")
        << QStringList{"check"} << "rom" << 2 << "check takes one ROM";
    QTest::newRow("show without a ROM")
        << QStringList{"show"} << "rom" << 2 << "show takes one ROM";
    QTest::newRow("colours with an argument")
        << QStringList{"colours", "ROM"} << "rom" << 2 << "colours takes no arguments";
    QTest::newRow("unknown side") << QStringList{"name", "middle", "Bears", "ROM"} << "rom" << 2
                                  << "unknown side \"middle\"";
    QTest::newRow("unknown colour")
        << QStringList{"colour", "right", "pink", "ROM"} << "rom" << 2 << "unknown colour \"pink\"";
    // "0x30" is refused as unknown, while listed codes such as "0x02" and "0x2d" are accepted in
    // editRows.
    QTest::newRow("a code not in the list")
        << QStringList{"colour", "right", "0x30", "ROM"} << "rom" << 2 << "unknown colour";
    QTest::newRow("unknown option")
        << nameLeft + QStringList{"--backup"} << "rom" << 2 << "Unknown option 'backup'";
    QTest::newRow("--help-all, which would list options a console program does not have")
        << QStringList{"--help-all"} << "rom" << 2 << "Unknown option 'help-all'";
    // Before "--", "-ABC" is read as the grouped short options A, B and C, which is why
    // editArguments puts such a value after "--".
    QTest::newRow("a name that begins with a minus sign, before --")
        << QStringList{"name", "left", "-ABC", "ROM"} << "rom" << 2 << "Unknown options: A, B, C";
    QTest::newRow("--ips without a file")
        << nameLeft + QStringList{"--ips"} << "rom" << 2 << "Missing value after '--ips'";
    QTest::newRow("--ips and --bps") << nameLeft + QStringList{"--ips", "a.ips", "--bps", "a.bps"}
                                     << "rom" << 2 << "--ips or --bps, not both";
    QTest::newRow("--force without a patch") << nameLeft + QStringList{"--force"} << "rom" << 2
                                             << "--force goes only with --ips or --bps";
    // The message is matched as a substring of the first line, so "--json goes only with show"
    // also matches the longer "--json goes only with show and history".
    QTest::newRow("--json on an edit")
        << colourLeft + QStringList{"--json"} << "rom" << 2 << "--json goes only with show";
    QTest::newRow("--ips on check") << QStringList{"check", "ROM", "--ips", "a.ips"} << "rom" << 2
                                    << "--ips goes only with name and colour";
    QTest::newRow("history without a ROM")
        << QStringList{"history"} << "rom" << 2 << "history takes one ROM";
    QTest::newRow("undo of two ROMs")
        << QStringList{"undo", "ROM", "ROM"} << "rom" << 2 << "undo takes one ROM";
    QTest::newRow("redo without a ROM")
        << QStringList{"redo"} << "rom" << 2 << "redo takes one ROM";
    QTest::newRow("revert without a ROM")
        << QStringList{"revert"} << "rom" << 2 << "revert takes one ROM";
    QTest::newRow("--json on undo") << QStringList{"undo", "ROM", "--json"} << "rom" << 2
                                    << "--json goes only with show and history";
    QTest::newRow("--ips on revert") << QStringList{"revert", "ROM", "--ips", "a.ips"} << "rom" << 2
                                     << "--ips goes only with name and colour";

    // Refusals of the core: its one-line message, exit 1.
    QTest::newRow("ten letters") << QStringList{"name", "left", tenLetters, "ROM"} << "rom" << 1
                                 << "has 10 characters";
    // The refusal must come before any patch is written; the test checks that PATCH never appears.
    QTest::newRow("ten letters as a patch")
        << QStringList{"name", "left", tenLetters, "ROM", "--ips", "PATCH"} << "rom" << 1
        << "has 10 characters";
    QTest::newRow("ten non-ASCII letters")
        << QStringList{"name", "right", tenNonAscii, "ROM"} << "rom" << 1 << "has 10 characters";
    // For "other" only the signature byte is changed, so the file fails the ROM test while keeping
    // its full length.
    QTest::newRow("name into a file that is not a ROM")
        << nameLeft << "other" << 1 << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("empty name into a file that is not a ROM")
        << QStringList{"name", "left", "", "ROM"} << "other" << 1
        << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("colour into a file that is not a ROM")
        << colourLeft << "other" << 1 << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("patch of a file that is not a ROM")
        << colourLeft + QStringList{"--bps", "PATCH"} << "other" << 1
        << "it is not a Tecmo Super Bowl rom";
    // "short" keeps the file only up to and including the signature byte, so it is refused for its
    // length.
    QTest::newRow("a ROM too short for the edit")
        << nameLeft << "short" << 1 << "too short to be a Tecmo Super Bowl rom";
    QTest::newRow("patch of a ROM too short for the edit")
        << nameLeft + QStringList{"--ips", "PATCH"} << "short" << 1
        << "too short to be a Tecmo Super Bowl rom";
    QTest::newRow("show of a file that is not a ROM")
        << QStringList{"show", "ROM"} << "other" << 1 << "Could not read";
    QTest::newRow("show --json of a ROM too short")
        << QStringList{"show", "--json", "ROM"} << "short" << 1 << "too short";
    // The arguments name a file that was never created; the real ROM beside it must stay as it
    // was.
    QTest::newRow("a ROM that is not there")
        << colourLeft << "missing" << 1 << "No such file or directory";
    QTest::newRow("history of a file that is not a ROM")
        << QStringList{"history", "ROM"} << "other" << 1 << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("undo in a file that is not a ROM")
        << QStringList{"undo", "ROM"} << "other" << 1 << "it is not a Tecmo Super Bowl rom";
    QTest::newRow("revert in a ROM that is not there")
        << QStringList{"revert", "ROM"} << "missing" << 1 << "No such file or directory";
}

void TestQobCli::usageAndRefusals() {
    QFETCH(QStringList, arguments);
    QFETCH(QString, romKind);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    QByteArray image = synthetic::romImage();
    // Same length as the ROM, only the signature byte differs.
    if (romKind == QLatin1String("other"))
        image[synthetic::kSignatureOffset] = '\x0A';
    if (romKind == QLatin1String("short"))
        image.truncate(synthetic::kSignatureOffset + 1);
    RomOnDisk rom(image);
    ageFile(rom.path());
    // For "missing", qob-cli gets none.nes while the real ROM still lies at rom.path(), and the
    // end checks it untouched.
    const QString romPath =
        romKind == QLatin1String("missing") ? rom.dir() + QStringLiteral("/none.nes") : rom.path();
    const QString patchPath = rom.dir() + QStringLiteral("/change.patch");
    // Anchored so only an argument that is exactly "ROM" or "PATCH" is swapped, never a word that
    // merely contains it.
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^ROM$")), romPath);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^PATCH$")), patchPath);

    const Run run = qobCli(arguments);
    QCOMPARE(run.exitCode, exitCode);
    // Neither a usage error nor a refusal writes anything to standard output.
    QVERIFY(run.out.isEmpty());
    const QString err = QString::fromUtf8(run.err);
    QVERIFY2(err.startsWith(QStringLiteral("qob-cli: ")), qPrintable(err));
    QVERIFY2(err.section(u'\n', 0, 0).contains(message), qPrintable(err));
    // A usage error adds a hint; a refusal is the one line alone.
    QCOMPARE(err.count(u'\n'), exitCode == 2 ? 2 : 1);
    // For example "qob-cli: no command given", then a line starting "Usage: qob-cli", each ending
    // in a newline: two in all.
    if (exitCode == 2)
        QVERIFY(err.section(u'\n', 1, 1).startsWith(QStringLiteral("Usage: qob-cli")));
    QOB_VERIFY_UNTOUCHED(rom.path(), image);
    // No patch file may appear, even for rows that asked for one.
    QVERIFY(!QFileInfo::exists(patchPath));
    QVERIFY(!QFileInfo::exists(rom.dir() + QStringLiteral("/none.nes")));
}

void TestQobCli::patchFileRules_data() {
    // destination sets up what lies at the --ips path before the run; force adds --force to the
    // command line.
    QTest::addColumn<QString>("destination");
    QTest::addColumn<bool>("force");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    QTest::newRow("a file already there") << "existing" << false << 1 << "the file already exists";
    QTest::newRow("a file already there, with --force") << "existing" << true << 0 << "";
    QTest::newRow("a folder that does not exist")
        << "no folder" << false << 1 << "Could not write the patch";
    QTest::newRow("a read-only folder")
        << "read-only folder" << false << 1 << "Could not write the patch";
    // Even with --force, a folder at the patch path is refused.
    QTest::newRow("a folder") << "folder" << true << 1 << "it is a folder";
    // The ROM, named directly or through a link, is refused with --force too, so a patch can never
    // be written over the ROM it was made from.
    QTest::newRow("the ROM itself, with --force") << "rom" << true << 1 << "is the rom itself";
    QTest::newRow("a link to the ROM, with --force") << "link" << true << 1 << "is the rom itself";
}

void TestQobCli::patchFileRules() {
    QFETCH(QString, destination);
    QFETCH(bool, force);
    QFETCH(int, exitCode);
    QFETCH(QString, message);

    const QByteArray image = synthetic::romImage();
    RomOnDisk rom(image);
    ageFile(rom.path());
    const QDir dir(rom.dir());
    const QByteArray oldPatch("an older patch");
    // By default the patch goes beside the ROM as change.ips; some rows replace or occupy this
    // path below.
    QString patchPath = dir.filePath(QStringLiteral("change.ips"));
    bool unprivileged = false;
    if (destination == QLatin1String("existing"))
        synthetic::writeFile(patchPath, oldPatch);
    if (destination == QLatin1String("no folder"))
        patchPath = dir.filePath(QStringLiteral("none/change.ips"));
    // Owner and others get read and enter but no write; qob-cli runs unprivileged because root
    // would write regardless of the missing bit.
    if (destination == QLatin1String("read-only folder")) {
        QVERIFY(dir.mkdir(QStringLiteral("locked")));
        QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("locked")),
                                      QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                          QFileDevice::ReadOther | QFileDevice::ExeOther));
        patchPath = dir.filePath(QStringLiteral("locked/change.ips"));
        unprivileged = true;
    }
    if (destination == QLatin1String("folder")) {
        // A folder takes the exact name the patch would get.
        QVERIFY(dir.mkdir(QStringLiteral("change.ips")));
    }
    if (destination == QLatin1String("rom"))
        patchPath = rom.path();
    if (destination == QLatin1String("link"))
        QVERIFY(QFile::link(rom.path(), patchPath));

    QStringList arguments{QStringLiteral("name"),  QStringLiteral("left"),
                          QStringLiteral("Bears"), rom.path(),
                          QStringLiteral("--ips"), patchPath};
    if (force)
        arguments << QStringLiteral("--force");
    const Run run = qobCli(arguments, unprivileged);
    QCOMPARE(run.exitCode, exitCode);
    // Checked for every row, the one that succeeds included.
    QOB_VERIFY_UNTOUCHED(rom.path(), image);

    // Only the existing file with --force succeeds; the new patch must turn the image into what
    // the window makes of the name "Bears" on the left side.
    if (exitCode == 0) {
        QString error;
        const QByteArray applied = patches::applyIps(image, synthetic::readFile(patchPath), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(applied, editInWindow(image, QStringLiteral("name"), EndzoneSide::Left,
                                       QStringLiteral("Bears"))
                              .file);
        return;
    }
    QVERIFY(run.out.isEmpty());
    QVERIFY2(run.err.startsWith("qob-cli: ") && run.err.contains(message.toUtf8()),
             run.err.constData());
    // A refused overwrite leaves the older patch exactly as it was.
    if (destination == QLatin1String("existing"))
        QCOMPARE(synthetic::readFile(patchPath), oldPatch);
    else if (destination != QLatin1String("rom") && destination != QLatin1String("link") &&
             destination != QLatin1String("folder"))
        QVERIFY(!QFileInfo::exists(patchPath));
    // No half-written file left behind anywhere near.
    const QDir patchDir = QFileInfo(patchPath).dir();
    // The folder may not exist ("no folder"); the ROM's folder may hold at most the ROM and the
    // change.ips file or link (2), and the locked folder no file at all.
    if (patchDir.exists())
        QVERIFY2(patchDir.entryList(QDir::Files | QDir::Hidden).size() <= (patchDir == dir ? 2 : 0),
                 qPrintable(patchDir.entryList(QDir::Files | QDir::Hidden).join(u' ')));
}

void TestQobCli::show_data() {
    // edits is a flat list of triples: side, name, colour; an empty colour leaves the colour as
    // the edit found it.
    QTest::addColumn<QStringList>("edits");      // side, name, colour (a name of the list or "")
    QTest::addColumn<ByteWrites>("colourBytes"); // put in after the edits
    QTest::addColumn<QByteArray>("lines");
    // Left has two colour bytes, listed as first and second; right is written through its first
    // byte only.
    const qint64 leftFirst = rom_offsets::kLeft.colour[0];
    const qint64 leftSecond = rom_offsets::kLeft.colour[1];
    const qint64 right = rom_offsets::kRight.colour[0];

    // The names come back in capitals: "bears" reads as BEARS, with the colour's name and its
    // code.
    QTest::newRow("names and colours as the window writes them")
        << QStringList{"left", "bears", "light blue", "right", "titans", "dark red"} << ByteWrites{}
        << QByteArray("left\tBEARS\tlight blue\t0x21\nright\tTITANS\tdark red\t0x07\n");
    // A code may stand for the colour: "0x1A" is shown as green with that code, as the readout
    // names it.
    QTest::newRow("nine letters and eight")
        << QStringList{"left", "Cardinals", "gray", "right", "Steelers", "0x1A"} << ByteWrites{}
        << QByteArray("left\tCARDINALS\tgray\t0x2D\nright\tSTEELERS\tgreen\t0x1A\n");
    // Names of spaces only are shown as an empty field between the tabs.
    QTest::newRow("names of spaces only")
        << QStringList{"left", "  ", "yellow", "right", " ", "gold"} << ByteWrites{}
        << QByteArray("left\t\tyellow\t0x28\nright\t\tgold\t0x18\n");
    // No edits at all: the synthetic art reads as no name; the two left bytes differ, so "(mixed)"
    // lists both codes with a comma; the right code is outside the list.
    QTest::newRow("art that no name leaves, a code of no colour, left bytes that disagree")
        << QStringList{} << ByteWrites{{leftFirst, 0x21}, {leftSecond, 0x17}, {right, 0x30}}
        << QByteArray("left\t(unreadable)\t(mixed)\t0x21,0x17\nright\t(unreadable)\t(unknown)\t"
                      "0x30\n");
    // Both left bytes hold the same code, which is not in the list: "(unknown)" with that one
    // code, not "(mixed)".
    QTest::newRow("left bytes that agree on a code of no colour")
        << QStringList{"left", "A", "", "right", "B", ""}
        << ByteWrites{{leftFirst, 0x0F}, {leftSecond, 0x0F}, {right, 0x21}}
        << QByteArray("left\tA\t(unknown)\t0x0F\nright\tB\tlight blue\t0x21\n");
}

void TestQobCli::show() {
    QFETCH(QStringList, edits);
    QFETCH(ByteWrites, colourBytes);
    QFETCH(QByteArray, lines);

    EditorOnRom on;
    const RomOnDisk& rom = on.rom;
    RomEditor& editor = on.editor;
    // Only complete triples are taken, as i + 2 < size stops short of a partial one; an empty list
    // makes no edits.
    for (qsizetype i = 0; i + 2 < edits.size(); i += 3) {
        const EndzoneSide side =
            edits[i] == QLatin1String("left") ? EndzoneSide::Left : EndzoneSide::Right;
        editor.setEndzoneName(side, utf8(edits[i + 1]));
        // An empty colour skips the colour edit, so only the name is set.
        if (!edits[i + 2].isEmpty())
            editor.setEndzoneColour(side, *colourNamed(utf8(edits[i + 2])));
    }
    // The colour bytes are put in after the edits, in memory, then written back to the same path
    // and aged.
    QByteArray image = rom.bytes();
    for (auto it = colourBytes.begin(); it != colourBytes.end(); ++it)
        image[it.key()] = static_cast<char>(it.value());
    synthetic::writeFile(rom.path(), image);
    ageFile(rom.path());

    const Run run = qobCli({QStringLiteral("show"), rom.path()});
    QCOMPARE(run.exitCode, 0);
    // The end zones come first; the file's identity follows (see identity()).
    QCOMPARE(run.out.left(lines.size()), lines);
    QVERIFY(run.err.isEmpty());

    // The JSON form says the same as the core's readout, in one object on one line.
    const Run json = qobCli({QStringLiteral("show"), QStringLiteral("--json"), rom.path()});
    QCOMPARE(json.exitCode, 0);
    QVERIFY(json.err.isEmpty());
    // One newline in all: the whole object is printed on a single line.
    QCOMPARE(json.out.count('\n'), 1);
    QJsonParseError error;
    const QJsonObject object = QJsonDocument::fromJson(json.out, &error).object();
    QCOMPARE(error.error, QJsonParseError::NoError);
    // QJsonObject keeps its keys sorted, so this checks that exactly these three are present, not
    // the order they were printed in.
    QCOMPARE(object.keys(), (QStringList{"file", "left", "right"}));
    // The core's own readout of the same file serves as the reference for every field.
    const RomReadout readout = readEndzones(fsPath(rom.path()));
    for (EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right}) {
        const EndzoneReadout& expected = readout.side(side);
        const QJsonObject got = object.value(sideWord(side)).toObject();
        // name is null exactly when the core could not read the name.
        QCOMPARE(got.value("name").isNull(), !expected.name.readable);
        QCOMPARE(got.value("name").toString(), qtext(expected.name.name));
        // The -1 default makes a missing key fail unless the readout itself says -1.
        QCOMPARE(got.value("positions").toInt(-1), expected.name.positions);
        QList<int> failed;
        for (const auto& position : got.value("failedPositions").toArray())
            failed << position.toInt();
        QCOMPARE(failed, QList<int>(expected.name.failedPositions.begin(),
                                    expected.name.failedPositions.end()));
        QCOMPARE(got.value("colour").isNull(), expected.colour.colour == nullptr);
        if (expected.colour.colour)
            QCOMPARE(got.value("colour").toString(),
                     QString::fromLatin1(expected.colour.colour->name));
        QStringList codes;
        for (PaletteCode code : expected.colour.codes)
            codes << qtext(paletteCodeText(code));
        QCOMPARE(got.value("codes").toVariant().toStringList(), codes);
        // The default is the opposite of the expected value, so a missing "disagrees" key always
        // fails.
        QCOMPARE(got.value("disagrees").toBool(!expected.colour.disagrees),
                 expected.colour.disagrees);
    }
    // Two runs of show, plain and --json, must leave the ROM exactly as they found it.
    QOB_VERIFY_UNTOUCHED(rom.path(), image);
}

void TestQobCli::identity_data() {
    // ROM images that differ in their header, their body or both; the header given as its first
    // eight bytes (the other eight stay as the image has them).
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<QByteArray>("lines"); // what show prints of the header
    const QByteArray rom = synthetic::romImage();
    // Takes the image by value and overwrites only its first header.size() bytes.
    auto withHeader = [](QByteArray image, const QByteArray& header) {
        image.replace(0, header.size(), header);
        return image;
    };
    // From the iNES header: 0x10 × 16384 = 262144 program bytes and 0x10 × 8192 = 131072 character
    // bytes; the mapper's high nibble from byte 7 (0) over its low nibble from byte 6 (1) gives 1.
    QTest::newRow("16 x 16 KiB program ROM, 16 x 8 KiB character ROM, mapper 1")
        << withHeader(rom, QByteArray("NES\x1A\x10\x10\x10\x00", 8))
        << QByteArray("prg-rom\t262144\nchr-rom\t131072\nmapper\t1\n");
    // 0x08 × 16384 = 131072, and 0 character units give 0; mapper nibbles 4 from 0x42 and 1 from
    // 0x10 give 0x14, which is 20.
    QTest::newRow("the same body under another header")
        << withHeader(rom, QByteArray("NES\x1A\x08\x00\x42\x10", 8))
        << QByteArray("prg-rom\t131072\nchr-rom\t0\nmapper\t20\n");
    QTest::newRow("another body under the first header")
        << withHeader(synthetic::romImage(synthetic::kRomSize, 7),
                      QByteArray("NES\x1A\x10\x10\x10\x00", 8))
        << QByteArray("prg-rom\t262144\nchr-rom\t131072\nmapper\t1\n");
    QTest::newRow("no iNES header: the checksums without it are the whole file's")
        << withHeader(rom, QByteArray(16, '\0'))
        << QByteArray("prg-rom\t(none)\nchr-rom\t(none)\nmapper\t(none)\n");
}

void TestQobCli::identity() {
    QFETCH(QByteArray, image);
    QFETCH(QByteArray, lines);
    // Not aged, since identity() only reads the file and does not check it for writes.
    RomOnDisk rom(image);

    // The checksums as Python's zlib and hashlib give them, of the file and of the file past
    // its first 16 bytes when they are an iNES header.
    QProcess python;
    // The reference checksums come from outside the program: CRC-32 as eight hex digits and SHA-1,
    // for the whole file and then for the body.
    python.start(
        QStringLiteral("python3"),
        {QStringLiteral("-c"),
         QStringLiteral("import sys, zlib, hashlib\n"
                        "d = open(sys.argv[1], 'rb').read()\n"
                        "b = d[16:] if d[:4] == b'NES\\x1a' else d\n"
                        "for x in (d, b):\n"
                        "    print('%08x' % zlib.crc32(x), hashlib.sha1(x).hexdigest())\n"),
         rom.path()});
    // Needs python3 on the PATH; waitForFinished returns false if it cannot start, failing the
    // test here.
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    // value() returns an empty array for a missing line, so a short output fails the size checks
    // instead of reading past the list.
    const QList<QByteArray> sums = python.readAllStandardOutput().split('\n');
    const QList<QByteArray> whole = sums.value(0).split(' ');
    const QList<QByteArray> body = sums.value(1).split(' ');
    QCOMPARE(whole.size(), 2);
    QCOMPARE(body.size(), 2);

    const Run run = qobCli({QStringLiteral("show"), rom.path()});
    QCOMPARE(run.exitCode, 0);
    const QList<QByteArray> out = run.out.split('\n');
    // For example, 2 + 8 + 1 = 11: the final newline leaves an empty last piece.
    QCOMPARE(out.size(), 11); // two end zones, eight identity lines, the last newline
    // Joining from the third piece keeps that empty last piece, so the result ends with "\n" just
    // as the expected lines do.
    const QByteArray identity = out.mid(2).join('\n');
    QCOMPARE(identity, "size\t" + QByteArray::number(image.size()) + "\ncrc32\t" + whole[0] +
                           "\nsha1\t" + whole[1] + "\ncrc32-without-header\t" + body[0] +
                           "\nsha1-without-header\t" + body[1] + "\n" + lines);

    const Run json = qobCli({QStringLiteral("show"), QStringLiteral("--json"), rom.path()});
    QCOMPARE(json.exitCode, 0);
    // The "file" object of the JSON output carries the same identity as the text lines.
    const QJsonObject file = QJsonDocument::fromJson(json.out).object().value("file").toObject();
    QCOMPARE(file.value("size").toInteger(), image.size());
    QCOMPARE(file.value("crc32").toString().toLatin1(), whole[0]);
    QCOMPARE(file.value("sha1").toString().toLatin1(), whole[1]);
    QCOMPARE(file.value("crc32WithoutHeader").toString().toLatin1(), body[0]);
    QCOMPARE(file.value("sha1WithoutHeader").toString().toLatin1(), body[1]);
    const QJsonValue header = file.value("header");
    // The text shows "(none)" exactly when JSON gives a null header.
    if (lines.contains("(none)")) {
        QVERIFY(header.isNull());
    } else {
        const QJsonObject fields = header.toObject();
        // Rebuilt into the text form, so both outputs are held to the same expected lines.
        const QByteArray fromJson =
            "prg-rom\t" + QByteArray::number(fields.value("prgRomSize").toInteger()) +
            "\nchr-rom\t" + QByteArray::number(fields.value("chrRomSize").toInteger()) +
            "\nmapper\t" + QByteArray::number(fields.value("mapper").toInteger()) + "\n";
        QCOMPARE(fromJson, lines);
    }
}

// Runs the tests with a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestQobCli)
#include "test_qob_cli.moc"

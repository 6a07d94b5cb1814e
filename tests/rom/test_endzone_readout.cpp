// Reading back what the end zones show: names through the writer's own glyph tables, colours
// through the colour list, and a file that is only ever read.
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_glyphs.h"
#include "game/endzone_name.h"
#include "game/endzone_reader.h"
#include "rom_offsets.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <random>
#include <sys/stat.h>

using synthetic::RomOnDisk;

Q_DECLARE_METATYPE(EndzoneSide)

namespace {

QByteArray withPatch(QByteArray image, const RomPatch& patch) {
    for (const BytePatch& byte : patch)
        image[qsizetype(byte.offset)] = static_cast<char>(byte.value);
    return image;
}

// The writer's prepared name as the end zone shows it: upper case, centred, each character
// without a glyph (W, Z, digits, signs, most letters outside ASCII) a gap; then trimmed.
QString shownName(EndzoneSide side, const QString& text) {
    const auto letter = side == EndzoneSide::Left ? changeletter : changerightletter;
    const Glyph blank = letter(U' ');
    QString shown;
    for (char32_t ch : prepareName(upperCaseName(utf8(text))))
        shown += letter(ch) == blank ? QStringLiteral(" ") : QString::fromUcs4(&ch, 1);
    return shown.trimmed();
}

// Names of one to nine characters drawn from everything a user may type: letters of both
// cases, the full stop, W and Z, digits, runs of spaces and a few letters outside ASCII (the
// dotless i and the long s upper-case to I and S, which do have glyphs).
QString generatedName(std::mt19937& random) {
    static const QString pool = QStringLiteral(
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz..WWwZZz0123456789      äéßıſñÆ");
    const int length = std::uniform_int_distribution<int>(1, kMaxNameLength)(random);
    std::uniform_int_distribution<qsizetype> pick(0, pool.size() - 1);
    QString name;
    for (int i = 0; i < length; ++i)
        name += pool[pick(random)];
    return name;
}

QString refusal(const QString& path, const QString& reason) {
    return "Could not read \"" + QDir::toNativeSeparators(path) + "\": " + reason + ".";
}

QString readError(const QString& path) {
    try {
        readEndzones(fsPath(path));
        return QStringLiteral("read");
    } catch (const RomError& error) {
        return qtext(error.message());
    }
}

} // namespace

class TestEndzoneReadout : public QObject {
    Q_OBJECT

private slots:
    void everyWrittenNameReadsBack_data();
    void everyWrittenNameReadsBack();
    void nameThroughTheFile_data();
    void nameThroughTheFile();
    void artThisProgramDidNotWrite_data();
    void artThisProgramDidNotWrite();
    void colour_data();
    void colour();
    void refusedFile_data();
    void refusedFile();
    void readingChangesNothing();
    void readsAFileThatCannotBeWritten();
    void tooShortImage();
};

void TestEndzoneReadout::everyWrittenNameReadsBack_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<unsigned>("seed");
    QTest::newRow("left") << EndzoneSide::Left << 6u;
    QTest::newRow("right") << EndzoneSide::Right << 7u;
}

void TestEndzoneReadout::everyWrittenNameReadsBack() {
    QFETCH(EndzoneSide, side);
    QFETCH(unsigned, seed);
    const EndzoneSide other = side == EndzoneSide::Left ? EndzoneSide::Right : EndzoneSide::Left;
    const QByteArray image = synthetic::romImage();
    const RomReadout before = readEndzonesFrom(bytesOf(image));
    std::mt19937 random(seed);

    for (int n = 0; n < 3000; ++n) {
        const QString text = generatedName(random);
        const RomReadout after = readEndzonesFrom(
            bytesOf(withPatch(image, RomEditor::nameEdit(side, utf8(text)).patch)));

        const NameReadout& name = after.side(side).name;
        const QString context = QStringLiteral("name \"%1\", case %2").arg(text).arg(n);
        QVERIFY2(name.readable, qPrintable(context));
        QVERIFY2(qtext(name.name) == shownName(side, text),
                 qPrintable(context + ": read \"" + qtext(name.name) + "\""));
        // The layout the writer chose, unless the whole name is a gap (then both fit).
        if (!name.name.empty())
            QVERIFY2(name.positions == (upperCaseName(utf8(text)).size() % 2 ? 9 : 8),
                     qPrintable(context));
        QVERIFY2(!after.side(other).name.readable, qPrintable(context));
        QCOMPARE(after.side(other).name.failedPositions, before.side(other).name.failedPositions);
    }
}

void TestEndzoneReadout::nameThroughTheFile_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("positions");

    const auto L = EndzoneSide::Left;
    const auto R = EndzoneSide::Right;
    QTest::newRow("odd length: nine positions, left") << L << "bears"
                                                      << "BEARS" << 9;
    QTest::newRow("even length: eight positions, right") << R << "titans"
                                                         << "TITANS" << 8;
    QTest::newRow("one letter") << R << "q"
                                << "Q" << 9;
    QTest::newRow("two letters") << L << "ab"
                                 << "AB" << 8;
    QTest::newRow("nine letters fill every group") << L << "abcdefghi"
                                                   << "ABCDEFGHI" << 9;
    QTest::newRow("eight letters") << R << "ABCDEFGH"
                                   << "ABCDEFGH" << 8;
    QTest::newRow("full stops on the edges") << L << ".A."
                                             << ".A." << 9;
    QTest::newRow("full stops, right") << R << "..XY.."
                                       << "..XY.." << 8;
    // W and Z are gaps: trimmed, an outer W changes the length the reader sees, but the
    // layout stays the one the writer chose.
    QTest::newRow("outer W, nine positions") << L << "wab"
                                             << "AB" << 9;
    QTest::newRow("outer Z, eight positions") << R << "zabc"
                                              << "ABC" << 8;
    QTest::newRow("inner gaps stay") << R << "a w7z-b"
                                     << "A     B" << 9;
    QTest::newRow("only gaps") << L << "wz 9"
                               << "" << 8;
}

void TestEndzoneReadout::nameThroughTheFile() {
    QFETCH(EndzoneSide, side);
    QFETCH(QString, text);
    QFETCH(QString, shown);
    QFETCH(int, positions);
    EditorOnRom on;

    on.editor.setEndzoneName(side, utf8(text));
    const RomReadout readout = readEndzones(on.editor.RomPath());

    const NameReadout& name = readout.side(side).name;
    QVERIFY(name.readable);
    QCOMPARE(qtext(name.name), shown);
    if (!shown.isEmpty())
        QCOMPARE(name.positions, positions);
    QVERIFY(name.failedPositions.empty());
}

void TestEndzoneReadout::artThisProgramDidNotWrite_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<QString>("written"); // "" for none: the synthetic ROM's random tiles
    QTest::addColumn<int>("group");       // a group whose first byte then holds an unknown tile
    QTest::addColumn<QList<int>>("failed");

    const QList<int> all{1, 2, 3, 4, 5, 6, 7, 8, 9};
    QTest::newRow("unknown tiles everywhere, left") << EndzoneSide::Left << "" << 0 << all;
    QTest::newRow("unknown tiles everywhere, right") << EndzoneSide::Right << "" << 0 << all;
    // BEARS on the left: A, position 5, sits in groups 9 and 10.
    QTest::newRow("one unknown tile in a letter")
        << EndzoneSide::Left << "bears" << 10 << QList<int>{5};
    // TITANS on the right: the first position of nine takes groups 1 and 2.
    QTest::newRow("one unknown tile in a blank edge")
        << EndzoneSide::Right << "tiger" << 1 << QList<int>{1};
    // An eight-position name needs groups 1 and 18 blank; read in nine positions its letters
    // are split across pairs and match nothing. Only halves of blanks (and, on the left, the
    // blank first half of the full stop) pair up into a gap: the last position of TITANS, the
    // last two of LIONS.
    QTest::newRow("eight positions, group 1 not blank")
        << EndzoneSide::Right << "titans" << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8};
    QTest::newRow("eight positions, group 18 not blank")
        << EndzoneSide::Left << "lions." << 18 << QList<int>{1, 2, 3, 4, 5, 6, 7};
}

void TestEndzoneReadout::artThisProgramDidNotWrite() {
    QFETCH(EndzoneSide, side);
    QFETCH(QString, written);
    QFETCH(int, group);
    QFETCH(QList<int>, failed);
    QByteArray image =
        withPatch(synthetic::romImage(), RomEditor::nameEdit(side, utf8(written)).patch);
    if (group)
        image[qsizetype(cellGroupOffsets(side, group).front())] = char(0x77);

    const NameReadout name = readEndzonesFrom(bytesOf(image)).side(side).name;

    QVERIFY(!name.readable);
    QCOMPARE(qtext(name.name), QString());
    QCOMPARE(name.positions, 0);
    QCOMPARE(QList<int>(name.failedPositions.begin(), name.failedPositions.end()), failed);
}

void TestEndzoneReadout::colour_data() {
    QTest::addColumn<EndzoneSide>("side");
    QTest::addColumn<QList<int>>("bytes"); // the side's colour bytes, in the writer's order
    QTest::addColumn<QString>("colour");   // "" for none
    QTest::addColumn<bool>("disagrees");

    for (const EndzoneColour& listed : kEndzoneColours) {
        QTest::addRow("%s, left", listed.name)
            << EndzoneSide::Left << QList<int>{listed.code, listed.code} << listed.name << false;
        QTest::addRow("%s, right", listed.name)
            << EndzoneSide::Right << QList<int>{listed.code} << listed.name << false;
    }
    QTest::newRow("unknown code, left")
        << EndzoneSide::Left << QList<int>{0x3F, 0x3F} << "" << false;
    QTest::newRow("unknown code, right") << EndzoneSide::Right << QList<int>{0x00} << "" << false;
    QTest::newRow("left bytes disagree")
        << EndzoneSide::Left << QList<int>{0x21, 0x16} << "" << true;
    QTest::newRow("left bytes disagree, one unknown")
        << EndzoneSide::Left << QList<int>{0x30, 0x2D} << "" << true;
}

void TestEndzoneReadout::colour() {
    QFETCH(EndzoneSide, side);
    QFETCH(QList<int>, bytes);
    QFETCH(QString, colour);
    QFETCH(bool, disagrees);
    // The left end zone's bytes lie on either side of the right one's: set the other side to a
    // colour of its own so that a mix-up shows.
    const EndzoneSide other = side == EndzoneSide::Left ? EndzoneSide::Right : EndzoneSide::Left;
    QByteArray image = withPatch(synthetic::romImage(), colourPatch(other, kEndzoneColours[11]));
    const auto colourBytes = colourOffsets(side);
    const QList<RomOffset> offsets(colourBytes.begin(), colourBytes.end());
    QCOMPARE(offsets.size(), bytes.size());
    for (qsizetype n = 0; n < offsets.size(); ++n)
        image[qsizetype(offsets[n])] = static_cast<char>(bytes[n]);

    const RomReadout readout = readEndzonesFrom(bytesOf(image));

    const ColourReadout& read = readout.side(side).colour;
    QCOMPARE(QList<int>(read.codes.begin(), read.codes.end()), bytes);
    QCOMPARE(read.colour ? QString::fromLatin1(read.colour->name) : QString(), colour);
    QCOMPARE(read.disagrees, disagrees);
    QCOMPARE(readout.side(other).colour.colour, &kEndzoneColours[11]);
    QVERIFY(!readout.side(other).colour.disagrees);
}

void TestEndzoneReadout::refusedFile_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");

    const QString tooShort = "the file is too short to be a Tecmo Super Bowl rom";
    QTest::newRow("missing") << "missing"
                             << "No such file or directory (error 2)";
    // Opened read-only, a folder is found out by its type rather than refused by the system.
    QTest::newRow("folder") << "folder"
                            << "it is not a regular file";
    QTest::newRow("named pipe") << "pipe"
                                << "it is not a regular file";
    QTest::newRow("empty") << "empty" << tooShort;
    QTest::newRow("ends after the signature") << "signature only" << tooShort;
    QTest::newRow("one byte short of the last offset") << "short" << tooShort;
    QTest::newRow("no signature") << "unsigned"
                                  << "it is not a Tecmo Super Bowl rom";
}

void TestEndzoneReadout::refusedFile() {
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    const QString path = dir.filePath("rom.nes");
    QByteArray unsigned_ = synthetic::romImage();
    unsigned_[synthetic::kSignatureOffset] = 0x00;
    if (kind == "pipe")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else if (kind == "folder")
        QVERIFY(QDir(dir.path()).mkdir("rom.nes"));
    else if (kind == "empty")
        synthetic::writeFile(path, {});
    else if (kind == "signature only")
        synthetic::writeFile(path, synthetic::romImage(synthetic::kSignatureOffset + 1));
    else if (kind == "short")
        synthetic::writeFile(path, synthetic::romImage(rom_offsets::kLastWritten));
    else if (kind == "unsigned")
        synthetic::writeFile(path, unsigned_);

    QCOMPARE(readError(path), refusal(path, reason));
    QCOMPARE(QFileInfo::exists(path), kind != "missing");
    // The editor reads through the same function, with the same messages.
    RomEditor editor;
    acceptRom(editor, path);
    try {
        readEndzones(editor.RomPath());
        QFAIL("read");
    } catch (const RomError& error) {
        QCOMPARE(qtext(error.message()), refusal(path, reason));
    }
}

void TestEndzoneReadout::readingChangesNothing() {
    RomOnDisk rom(
        withPatch(synthetic::romImage(), RomEditor::nameEdit(EndzoneSide::Left, "bears").patch));
    const QByteArray before = rom.bytes();
    // A time long past, so that any write in between would show.
    const QDateTime past(QDate(2001, 2, 3), QTime(4, 5, 6), Qt::UTC);
    {
        QFile file(rom.path());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.setFileTime(past, QFileDevice::FileModificationTime));
    }

    for (int n = 0; n < 3; ++n)
        QCOMPARE(qtext(readEndzones(fsPath(rom.path())).left.name.name), QStringLiteral("BEARS"));

    QOB_COMPARE_IMAGE(rom.bytes(), before);
    QCOMPARE(QFileInfo(rom.path()).lastModified().toUTC(), past);
    QCOMPARE(QFileInfo(rom.path()).size(), synthetic::kRomSize);
}

void TestEndzoneReadout::readsAFileThatCannotBeWritten() {
    RomOnDisk rom(
        withPatch(synthetic::romImage(), RomEditor::nameEdit(EndzoneSide::Right, "colts").patch));
    QVERIFY(
        QFile::setPermissions(rom.path(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
    const QString answer = runUnprivileged([&] {
        try {
            return qtext(readEndzones(fsPath(rom.path())).right.name.name);
        } catch (const RomError& error) {
            return qtext(error.message());
        }
    });
    QCOMPARE(answer, QStringLiteral("COLTS"));

    QVERIFY(QFile::setPermissions(rom.path(), QFile::WriteOwner));
    QCOMPARE(runUnprivileged([&] { return readError(rom.path()); }),
             refusal(rom.path(), "Permission denied (error 13)"));
}

void TestEndzoneReadout::tooShortImage() {
    const QByteArray image = synthetic::romImage();
    // The region from the lowest colour byte to the last byte written.
    const qint64 first = rom_offsets::kLeft.colourFirst();
    const qint64 end = rom_offsets::kLastWritten + 1;
    QVERIFY_THROWS_EXCEPTION(RomError, readEndzonesFrom(bytesOf(image.left(end - 1))));
    QVERIFY_THROWS_EXCEPTION(RomError, readEndzonesFrom(bytesOf(image.mid(first + 1)), first + 1));
    // The region alone is enough.
    QCOMPARE(readEndzonesFrom(bytesOf(image.mid(first, end - first)), first).left.colour.codes,
             readEndzonesFrom(bytesOf(image)).left.colour.codes);
}

QTEST_GUILESS_MAIN(TestEndzoneReadout)
#include "test_endzone_readout.moc"

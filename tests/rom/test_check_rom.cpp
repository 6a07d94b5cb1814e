// Which files the signature check accepts, and that checking never touches a file.
#include "editor/rom_editor.h"
#include "fs_path.h"
#include "storage/rom_file.h"
#include "synthetic_rom.h"
#include "unprivileged.h"

#include <QDir>
#include <QFileInfo>
#include <QtTest>

#include <sys/stat.h>

using synthetic::RomOnDisk;

// Registering CheckResult as a metatype lets it serve as a QTest data column that QFETCH can read
// back.
Q_DECLARE_METATYPE(CheckResult)

class TestCheckRom : public QObject {
    Q_OBJECT

private slots:
    void signatureByte_data();
    void signatureByte();
    void filesThatCannotBeOpened();
    void missingFileIsNotCreated();
    void namedPipeDoesNotHang();
    void rejectedFileKeepsAcceptedPath();
};

// Each row is a whole file image and the result the check must give for it. A row can also drop
// the signature byte entirely by making the file too short.
void TestCheckRom::signatureByte_data() {
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<CheckResult>("expected");

    // Builds a synthetic image of the given size and changes only the byte at kSignatureOffset, so
    // each row differs from a full ROM in that one byte or in its length.
    auto withSignature = [](std::uint8_t byte, qint64 size = synthetic::kRomSize) {
        QByteArray image = synthetic::romImage(size);
        image[synthetic::kSignatureOffset] = static_cast<char>(byte);
        return image;
    };
    QTest::newRow("0xAA: full rom") << withSignature(0xAA) << CheckResult::Supported;
    // Here the signature byte is the file's last byte, so the check must accept a file with
    // nothing after it.
    QTest::newRow("0xAA: file ends right after it")
        << withSignature(0xAA, synthetic::kSignatureOffset + 1) << CheckResult::Supported;
    QTest::newRow("0xAB") << withSignature(0xAB) << CheckResult::NotSupported;
    QTest::newRow("0x0A") << withSignature(0x0A) << CheckResult::NotSupported;
    QTest::newRow("0x00") << withSignature(0x00) << CheckResult::NotSupported;
    // This image stops one byte before the signature offset, so there is no byte to compare, and
    // the check must reject it rather than fail to open it.
    QTest::newRow("ends one byte before it")
        << synthetic::romImage(synthetic::kSignatureOffset) << CheckResult::NotSupported;
    QTest::newRow("empty file") << QByteArray() << CheckResult::NotSupported;
}

void TestCheckRom::signatureByte() {
    QFETCH(QByteArray, image);
    QFETCH(CheckResult, expected);
    RomOnDisk rom(image);

    QCOMPARE(checkRom(fsPath(rom.path())).result, expected);
    // Checking must leave the file byte for byte as it was written.
    QCOMPARE(rom.bytes(), image);
}

void TestCheckRom::filesThatCannotBeOpened() {
    QTemporaryDir dir;
    // An empty path and a folder both give OpenFailed, a result kept apart from NotSupported.
    QCOMPARE(checkRom(fsPath(QString())).result, CheckResult::OpenFailed);
    QCOMPARE(checkRom(fsPath(dir.path())).result, CheckResult::OpenFailed);
    // A folder named like a ROM is still a folder.
    QVERIFY(QDir(dir.path()).mkdir("folder.nes"));
    QCOMPARE(checkRom(fsPath(dir.filePath("folder.nes"))).result, CheckResult::OpenFailed);

    RomOnDisk unreadable;
    // With every permission cleared, the check runs through runUnprivileged. Its result comes back
    // as the CheckResult's number in a string.
    QVERIFY(QFile::setPermissions(unreadable.path(), QFileDevice::Permissions()));
    const QString result = runUnprivileged(
        [&] { return QString::number(int(checkRom(fsPath(unreadable.path())).result)); });
    QCOMPARE(result, QString::number(int(CheckResult::OpenFailed)));
}

void TestCheckRom::missingFileIsNotCreated() {
    QTemporaryDir dir;
    const QString path = dir.filePath("missing.nes");

    // A missing file gives NotSupported rather than OpenFailed, and the path must still not exist
    // afterwards.
    QCOMPARE(checkRom(fsPath(path)).result, CheckResult::NotSupported);
    QVERIFY(!QFileInfo::exists(path));
}

void TestCheckRom::namedPipeDoesNotHang() {
    QTemporaryDir dir;
    const QString path = dir.filePath("pipe.nes");
    // A named pipe with no writer: the check has to return NotSupported instead of waiting for
    // data.
    QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);

    QCOMPARE(checkRom(fsPath(path)).result, CheckResult::NotSupported);
}

void TestCheckRom::rejectedFileKeepsAcceptedPath() {
    RomOnDisk accepted;
    RomOnDisk rejected(synthetic::romImage(1024));
    RomEditor editor;
    // A new editor starts with no ROM path.
    QVERIFY(editor.RomPath().empty());

    QCOMPARE(checkRom(fsPath(accepted.path())).result, CheckResult::Supported);
    editor.acceptRom(fsPath(accepted.path()));
    QCOMPARE(checkRom(fsPath(rejected.path())).result, CheckResult::NotSupported);

    // checkRom is a free function, so rejecting a second file must leave the path that acceptRom
    // set unchanged.
    QCOMPARE(editor.RomPath(), fsPath(accepted.path()));
}

QTEST_GUILESS_MAIN(TestCheckRom)
#include "test_check_rom.moc"

// The IPS and BPS writers: what they make applies to the original and gives exactly the target,
// in the formats' own terms (record layout, RLE, variable-length numbers, checksums).
#include "bps_patch.h"
#include "endzone_colour_writer.h"
#include "ips_patch.h"
#include "patch_appliers.h"
#include "rom_editor.h"
#include "rom_error.h"
#include "rom_image.h"
#include "synthetic_rom.h"

#include <QtTest>

namespace {

QByteArray bytesOf(std::initializer_list<int> values) {
    QByteArray bytes;
    for (int value : values)
        bytes.append(static_cast<char>(value));
    return bytes;
}

// A pattern with no two neighbours equal, so that no run record can help.
QByteArray varied(qint64 size, int seed = 0) {
    QByteArray bytes(size, '\0');
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(((i + seed) % 251) + 1);
    return bytes;
}

QByteArray with(QByteArray bytes, qint64 offset, const QByteArray& put) {
    bytes.replace(offset, put.size(), put);
    return bytes;
}

QByteArray ips(std::initializer_list<QByteArray> records) {
    QByteArray patch("PATCH");
    for (const QByteArray& record : records)
        patch += record;
    return patch + "EOF";
}

} // namespace

class TestPatchWriters : public QObject {
    Q_OBJECT

private slots:
    void ipsAppliesExactly_data();
    void ipsAppliesExactly();
    void ipsRefusesWhatItCannotSay_data();
    void ipsRefusesWhatItCannotSay();
    void bpsAppliesWithRightChecksums_data();
    void bpsAppliesWithRightChecksums();
    void bpsKnownAnswer();
    void bpsNumbers_data();
    void bpsNumbers();
    void crcOfTheTestsIsTheStandardOne();
    void patchedImageRefusesOffsetsOutside();
};

void TestPatchWriters::ipsAppliesExactly_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("target");
    // The whole patch when the layout matters; empty when only the result does.
    QTest::addColumn<QByteArray>("expectedPatch");

    const QByteArray base = varied(0x30000);
    QTest::newRow("equal files give the empty patch") << base << base << QByteArray("PATCHEOF");
    QTest::newRow("one byte") << base << with(base, 0x10, bytesOf({0xEE}))
                              << ips({bytesOf({0x00, 0x00, 0x10, 0x00, 0x01, 0xEE})});
    QTest::newRow("offset above 0xFFFF takes all three bytes")
        << base << with(base, 0x2C41E, bytesOf({0x21}))
        << ips({bytesOf({0x02, 0xC4, 0x1E, 0x00, 0x01, 0x21})});
    QTest::newRow("a run of one byte becomes an RLE record")
        << base << with(base, 0x12345, QByteArray(20, '\x02'))
        << ips({bytesOf({0x01, 0x23, 0x45, 0x00, 0x00, 0x00, 0x14, 0x02})});
    QTest::newRow("a short run stays literal")
        << base << with(base, 0x200, QByteArray(3, '\x02'))
        << ips({bytesOf({0x00, 0x02, 0x00, 0x00, 0x03, 0x02, 0x02, 0x02})});
    const QByteArray nearChanges = with(with(base, 0x100, bytesOf({0xE0})), 0x103, bytesOf({0xE3}));
    QTest::newRow("changes three bytes apart share a record")
        << base << nearChanges
        << ips({bytesOf({0x00, 0x01, 0x00, 0x00, 0x04, 0xE0}) + base.mid(0x101, 2) +
                bytesOf({0xE3})});
    const QByteArray farChanges = with(with(base, 0x100, bytesOf({0xE0})), 0x110, bytesOf({0xE3}));
    QTest::newRow("changes far apart get a record each")
        << base << farChanges
        << ips({bytesOf({0x00, 0x01, 0x00, 0x00, 0x01, 0xE0}),
                bytesOf({0x00, 0x01, 0x10, 0x00, 0x01, 0xE3})});
    QTest::newRow("a run inside changed bytes")
        << base << with(base, 0x400, varied(10, 7) + QByteArray(40, '\x02') + varied(10, 9))
        << QByteArray();
    QTest::newRow("more changed bytes than one record holds")
        << base << with(base, 0x1000, varied(0x1FFFF, 5)) << QByteArray();
    QTest::newRow("a run longer than one RLE record holds")
        << base << with(base, 0x800, QByteArray(0x18000, '\x02')) << QByteArray();
    QTest::newRow("target longer than original") << base << base + varied(100, 3) << QByteArray();
    QTest::newRow("from an empty file") << QByteArray() << varied(1000) << QByteArray();

    const QByteArray rom = synthetic::romImage();
    QTest::newRow("a name edit")
        << rom
        << patchedImage(rom,
                        RomEditor::nameEdit(EndzoneSide::Right, QStringLiteral("titans")).patch)
        << QByteArray();
    QTest::newRow("a colour edit")
        << rom
        << patchedImage(rom, RomEditor::colourEdit(EndzoneSide::Left, kEndzoneColours[7]).patch)
        << QByteArray();

    // "EOF" read as an offset is 0x454F46: a record there would end the patch early.
    const QByteArray large = varied(0x460000);
    QTest::newRow("a change at the offset that reads as EOF")
        << large << with(large, 0x454F46, bytesOf({0xEE, 0xEF})) << QByteArray();
    QTest::newRow("a run that starts at the offset that reads as EOF")
        << large << with(large, 0x454F46, QByteArray(30, '\x02')) << QByteArray();
}

void TestPatchWriters::ipsAppliesExactly() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, expectedPatch);

    const QByteArray patch = makeIpsPatch(original, target);
    if (!expectedPatch.isEmpty())
        QCOMPARE(patch.toHex(' '), expectedPatch.toHex(' '));
    QString error;
    const QByteArray applied = patches::applyIps(original, patch, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QOB_COMPARE_IMAGE(applied, target);

    // Never longer than the whole target sent as plain records.
    QVERIFY(patch.size() <= 8 + 5 * ((target.size() + 0xFFFE) / 0xFFFF) + target.size());
}

void TestPatchWriters::ipsRefusesWhatItCannotSay_data() {
    QTest::addColumn<QByteArray>("original");
    QTest::addColumn<QByteArray>("target");
    QTest::newRow("a shorter target") << varied(100) << varied(99);
    const QByteArray huge = varied((1 << 24) + 0x10000 + 10);
    QTest::newRow("a change beyond the reach of a 3-byte offset")
        << huge << with(huge, huge.size() - 1, bytesOf({0x00}));
}

void TestPatchWriters::ipsRefusesWhatItCannotSay() {
    QFETCH(QByteArray, original);
    QFETCH(QByteArray, target);
    QVERIFY_THROWS_EXCEPTION(RomError, makeIpsPatch(original, target));
}

void TestPatchWriters::bpsAppliesWithRightChecksums_data() {
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("metadata");

    const QByteArray base = varied(0x30000);
    QTest::newRow("equal files") << base << base << QByteArray();
    QTest::newRow("one byte at offset 0") << base << with(base, 0, bytesOf({0xEE})) << QByteArray();
    QTest::newRow("the last byte")
        << base << with(base, base.size() - 1, bytesOf({0xEE})) << QByteArray();
    QTest::newRow("scattered changes")
        << base << with(with(base, 0x100, varied(300, 4)), 0x2C41E, bytesOf({1, 2, 3}))
        << QByteArray();
    QTest::newRow("target longer") << base << base + varied(1000, 9) << QByteArray();
    QTest::newRow("target shorter") << base << base.left(1000) << QByteArray();
    QTest::newRow("empty source") << QByteArray() << varied(500) << QByteArray();
    QTest::newRow("with metadata")
        << base << with(base, 5, bytesOf({0})) << QByteArray("<patch>qob</patch>");
    const QByteArray rom = synthetic::romImage();
    QTest::newRow("a name edit")
        << rom
        << patchedImage(rom, RomEditor::nameEdit(EndzoneSide::Left, QStringLiteral("Bears")).patch)
        << QByteArray();
    QTest::newRow("a colour edit")
        << rom
        << patchedImage(rom, RomEditor::colourEdit(EndzoneSide::Right, kEndzoneColours[8]).patch)
        << QByteArray();
}

void TestPatchWriters::bpsAppliesWithRightChecksums() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, metadata);

    const patches::BpsApplied applied =
        patches::applyBps(source, makeBpsPatch(source, target, metadata));
    QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error));
    QOB_COMPARE_IMAGE(applied.target, target);
    QCOMPARE(applied.metadata, metadata);
}

void TestPatchWriters::bpsKnownAnswer() {
    // "AB" to "AC": sizes 2, 2 and 0 as one-byte numbers; SourceRead of one byte; TargetRead of
    // one byte, "C"; then the three checksums.
    const QByteArray patch = makeBpsPatch("AB", "AC");
    const QByteArray body = bytesOf({'B', 'P', 'S', '1', 0x82, 0x82, 0x80, 0x80, 0x81, 'C'});
    QCOMPARE(patch.left(body.size()).toHex(' '), body.toHex(' '));
    QCOMPARE(patch.size(), body.size() + 12);
    auto crcAt = [&](qsizetype at) {
        std::uint32_t value = 0;
        for (int i = 3; i >= 0; --i)
            value = (value << 8) | static_cast<std::uint8_t>(patch[at + i]);
        return value;
    };
    QCOMPARE(crcAt(body.size()), patches::crc32Of("AB"));
    QCOMPARE(crcAt(body.size() + 4), patches::crc32Of("AC"));
    QCOMPARE(crcAt(body.size() + 8), patches::crc32Of(patch.left(body.size() + 8)));
}

void TestPatchWriters::bpsNumbers_data() {
    // A size takes one more byte at each of these bounds of the variable-length numbers.
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QByteArray>("encoded");
    QTest::newRow("0") << qint64(0) << bytesOf({0x80});
    QTest::newRow("127") << qint64(127) << bytesOf({0xFF});
    QTest::newRow("128") << qint64(128) << bytesOf({0x00, 0x80});
    QTest::newRow("16511") << qint64(16511) << bytesOf({0x7F, 0xFF});
    QTest::newRow("16512") << qint64(16512) << bytesOf({0x00, 0x00, 0x80});
    QTest::newRow("a ROM's size") << synthetic::kRomSize << QByteArray();
}

void TestPatchWriters::bpsNumbers() {
    QFETCH(qint64, size);
    QFETCH(QByteArray, encoded);
    const QByteArray file = varied(size);
    const QByteArray patch = makeBpsPatch(file, file);
    if (!encoded.isEmpty())
        QCOMPARE(patch.mid(4, encoded.size()).toHex(' '), encoded.toHex(' '));
    const patches::BpsApplied applied = patches::applyBps(file, patch);
    QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error));
    QCOMPARE(applied.target, file);
}

void TestPatchWriters::crcOfTheTestsIsTheStandardOne() {
    QCOMPARE(patches::crc32Of("123456789"), std::uint32_t{0xCBF43926});
}

void TestPatchWriters::patchedImageRefusesOffsetsOutside() {
    const QByteArray image = varied(16);
    QCOMPARE(patchedImage(image, {{15, 0x77}}), with(image, 15, bytesOf({0x77})));
    QVERIFY_THROWS_EXCEPTION(RomError, patchedImage(image, {{16, 0x77}}));
    QVERIFY_THROWS_EXCEPTION(RomError, patchedImage(image, {{-1, 0x77}}));
}

QTEST_GUILESS_MAIN(TestPatchWriters)
#include "test_patch_writers.moc"

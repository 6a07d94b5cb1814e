// The IPS and BPS writers: what they make applies to the original and gives exactly the target,
// in the formats' own terms (record layout, RLE, variable-length numbers, checksums).
#include "base/rom_error.h"
#include "core_text.h"
#include "editor/rom_editor.h"
#include "editor_on_rom.h"
#include "fs_path.h"
#include "game/endzone_colour_writer.h"
#include "game/endzone_name.h"
#include "game/endzone_side.h"
#include "game/rom_image.h"
#include "patch/bps_patch.h"
#include "patch/ips_patch.h"
#include "patch_appliers.h"
#include "synthetic_rom.h"

#include <QtTest>

#include <functional>
#include <map>
#include <queue>
#include <random>
#include <tuple>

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

// beat's number length, counted here from the format's description.
qint64 beatNumberBytes(quint64 value) {
    qint64 bytes = 1;
    for (quint64 limit = 128; value >= limit; limit = (limit << 7) + 128)
        ++bytes;
    return bytes;
}

qint64 beatActionBytes(int kind, qint64 length) {
    return beatNumberBytes((static_cast<quint64>(length - 1) << 2) | static_cast<quint64>(kind));
}

qint64 beatOffsetBytes(qint64 delta) {
    return beatNumberBytes(delta < 0 ? (static_cast<quint64>(-delta) << 1) | 1
                                     : static_cast<quint64>(delta) << 1);
}

// The bytes before the first difference, which both the writer and the searches below read with
// one SourceRead.
qint64 unchangedPrefix(const QByteArray& source, const QByteArray& target) {
    qint64 first = 0;
    while (first < target.size() && first < source.size() && source[first] == target[first])
        ++first;
    return first;
}

// The size of the shortest BPS patch found by a best-first search over every action sequence:
// states are (bytes written, source pointer, target pointer), each action of every length from
// every place a copy may read (in [copyLow, copyHigh); SourceCopy only when sourceCopies).
// Exponential in nothing, but its states grow with the square of the span: for short spans.
qint64 referenceBpsSize(const QByteArray& source, const QByteArray& target, qint64 copyLow,
                        qint64 copyHigh, bool sourceCopies) {
    const qint64 first = unchangedPrefix(source, target);
    qint64 end = target.size();
    while (end > first && end <= source.size() && source[end - 1] == target[end - 1])
        --end;
    const qint64 fixed = 4 + beatNumberBytes(source.size()) + beatNumberBytes(target.size()) +
                         beatNumberBytes(0) + 12;
    using State = std::tuple<qint64, qint64, qint64>; // written, source and target pointers
    std::map<State, qint64> cost;
    using Entry = std::pair<qint64, State>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    const qint64 start = first > 0 ? beatActionBytes(0, first) : 0;
    cost[{first, 0, 0}] = start;
    open.push({start, {first, 0, 0}});
    while (!open.empty()) {
        const qint64 paid = open.top().first;
        const State state = open.top().second;
        open.pop();
        if (paid != cost[state])
            continue;
        const auto [at, s, t] = state;
        if (at == target.size())
            return fixed + paid;
        auto reach = [&](qint64 more, qint64 written, qint64 ns, qint64 nt) {
            const State next{written, ns, nt};
            const auto found = cost.find(next);
            if (found == cost.end() || paid + more < found->second) {
                cost[next] = paid + more;
                open.push({paid + more, next});
            }
        };
        if (at >= end) { // only kept bytes are left: one SourceRead takes them
            reach(at < target.size() ? beatActionBytes(0, target.size() - at) : 0, target.size(), s,
                  t);
            continue;
        }
        // Reads stop at the last change (reading on never pays: the closing SourceRead costs
        // no more than the bytes would); copies may run on.
        for (qint64 n = 1; at + n <= end; ++n)
            reach(beatActionBytes(1, n) + n, at + n, s, t);
        for (qint64 n = 1;
             at + n <= std::min(source.size(), end) && source[at + n - 1] == target[at + n - 1];
             ++n)
            reach(beatActionBytes(0, n), at + n, s, t);
        for (qint64 from = copyLow; from < copyHigh; ++from) {
            for (qint64 n = 1;
                 sourceCopies && from + n <= source.size() && at + n <= target.size() &&
                 source[from + n - 1] == target[at + n - 1];
                 ++n)
                reach(beatActionBytes(2, n) + beatOffsetBytes(from - s), at + n, from + n, t);
            for (qint64 n = 1;
                 from < at && at + n <= target.size() && target[from + n - 1] == target[at + n - 1];
                 ++n)
                reach(beatActionBytes(3, n) + beatOffsetBytes(from - t), at + n, s, from + n);
        }
    }
    return -1;
}

// The size of the shortest IPS patch whose records do not overlap, by trying every way to cut
// the bytes from the first change on into records and gaps (a gap only over unchanged bytes).
// Exponential: for spans of a dozen bytes.
qint64 exhaustiveIpsSize(const QByteArray& original, const QByteArray& target) {
    auto changed = [&](qint64 i) { return i >= original.size() || original[i] != target[i]; };
    std::function<qint64(qint64)> cheapest = [&](qint64 at) -> qint64 {
        while (at < target.size() && !changed(at))
            ++at;
        if (at == target.size())
            return 0;
        qint64 best = std::numeric_limits<qint64>::max();
        for (qint64 end = at + 1; end <= target.size(); ++end) {
            best = std::min(best, 5 + (end - at) + cheapest(end));
            bool run = true;
            for (qint64 i = at; i < end; ++i)
                run = run && target[i] == target[at];
            if (run)
                best = std::min(best, 8 + cheapest(end));
        }
        return best;
    };
    return 8 + cheapest(0);
}

// The shortest IPS patch with records that do not overlap, by a plain dynamic programme over
// every record's start and end in the changed span (quadratic; the writer's own is linear).
qint64 quadraticIpsSize(const QByteArray& original, const QByteArray& target) {
    auto changed = [&](qint64 i) { return i >= original.size() || original[i] != target[i]; };
    const qint64 first = unchangedPrefix(original, target);
    qint64 end = target.size();
    while (end > first && !changed(end - 1))
        --end;
    std::vector<qint64> best(static_cast<std::size_t>(end - first + 1), 0);
    for (qint64 j = 1; j <= end - first; ++j) {
        qint64 cheapest = changed(first + j - 1) ? std::numeric_limits<qint64>::max()
                                                 : best[static_cast<std::size_t>(j - 1)];
        bool run = true;
        for (qint64 i = j - 1; i >= 0; --i) {
            run = run && target[first + i] == target[first + j - 1];
            const qint64 before = best[static_cast<std::size_t>(i)];
            cheapest = std::min(cheapest, before + 5 + (j - i));
            if (run)
                cheapest = std::min(cheapest, before + 8);
        }
        best[static_cast<std::size_t>(j)] = cheapest;
    }
    return 8 + best.back();
}

// A place in bytes, drawn at random.
qsizetype placeIn(std::mt19937& random, const QByteArray& bytes) {
    return static_cast<qsizetype>(random() % static_cast<std::uint32_t>(bytes.size()));
}

// Small files over a few byte values, so that runs and repeats abound.
QByteArray smallFile(std::mt19937& random, int size, int values) {
    QByteArray bytes;
    for (int i = 0; i < size; ++i)
        bytes.append(static_cast<char>('a' + random() % static_cast<unsigned>(values)));
    return bytes;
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
    void bpsIsTheShortestOnSmallFiles();
    void ipsIsTheShortestOnSmallFiles();
    void editPatches_data();
    void editPatches();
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
    QTest::newRow("a name edit") << rom
                                 << qbytes(patchedImage(
                                        bytesOf(rom),
                                        RomEditor::nameEdit(EndzoneSide::Right, "titans").patch))
                                 << QByteArray();
    QTest::newRow("a colour edit")
        << rom
        << qbytes(patchedImage(bytesOf(rom),
                               RomEditor::colourEdit(EndzoneSide::Left, kEndzoneColours[7]).patch))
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

    const QByteArray patch = qbytes(makeIpsPatch(bytesOf(original), bytesOf(target)));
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
    QVERIFY_THROWS_EXCEPTION(RomError, makeIpsPatch(bytesOf(original), bytesOf(target)));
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
        << qbytes(patchedImage(bytesOf(rom), RomEditor::nameEdit(EndzoneSide::Left, "Bears").patch))
        << QByteArray();
    QTest::newRow("a colour edit")
        << rom
        << qbytes(patchedImage(bytesOf(rom),
                               RomEditor::colourEdit(EndzoneSide::Right, kEndzoneColours[8]).patch))
        << QByteArray();
}

void TestPatchWriters::bpsAppliesWithRightChecksums() {
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, metadata);

    const patches::BpsApplied applied = patches::applyBps(
        source, qbytes(makeBpsPatch(bytesOf(source), bytesOf(target), bytesOf(metadata))));
    QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error));
    QOB_COMPARE_IMAGE(applied.target, target);
    QCOMPARE(applied.metadata, metadata);
}

void TestPatchWriters::bpsKnownAnswer() {
    // "AB" to "AC": sizes 2, 2 and 0 as one-byte numbers; SourceRead of one byte; TargetRead of
    // one byte, "C"; then the three checksums.
    const QByteArray patch = qbytes(makeBpsPatch("AB", "AC"));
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
    const QByteArray patch = qbytes(makeBpsPatch(bytesOf(file), bytesOf(file)));
    if (!encoded.isEmpty())
        QCOMPARE(patch.mid(4, encoded.size()).toHex(' '), encoded.toHex(' '));
    const patches::BpsApplied applied = patches::applyBps(file, patch);
    QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error));
    QCOMPARE(applied.target, file);
}

void TestPatchWriters::bpsIsTheShortestOnSmallFiles() {
    // Files of a few bytes over two to four values, the target made from the source by changes,
    // moves and repeats, or drawn afresh: the writer's patch is exactly as short as the best
    // any action sequence can do after the unchanged bytes in front.
    std::mt19937 random(17);
    for (int round = 0; round < 400; ++round) {
        const int values = 2 + round % 3;
        const QByteArray source = smallFile(random, 4 + static_cast<int>(random() % 9), values);
        QByteArray target = source;
        switch (round % 4) {
        case 0: // a few bytes changed
            for (int k = 0; k < 3; ++k)
                target[placeIn(random, target)] = static_cast<char>('a' + random() % values);
            break;
        case 1: // a piece copied to another place
            target.replace(placeIn(random, target), 4, source.mid(placeIn(random, source), 4));
            break;
        case 2: // longer or shorter
            target = round % 8 == 2 ? target + smallFile(random, 3, values) : target.left(3);
            target[0] = 'z';
            break;
        default:
            target = smallFile(random, 4 + static_cast<int>(random() % 9), values);
        }
        const QByteArray patch = qbytes(makeBpsPatch(bytesOf(source), bytesOf(target)));
        const patches::BpsApplied applied = patches::applyBps(source, patch);
        const QByteArray pair = source + " -> " + target;
        QVERIFY2(applied.error.isEmpty(), qPrintable(applied.error + " for " + pair));
        QCOMPARE(applied.target, target);
        const qint64 copyHigh = std::max(source.size(), target.size());
        QVERIFY2(patch.size() == referenceBpsSize(source, target, 0, copyHigh, true),
                 pair.constData());
    }
}

void TestPatchWriters::ipsIsTheShortestOnSmallFiles() {
    std::mt19937 random(23);
    for (int round = 0; round < 400; ++round) {
        const int values = 2 + round % 3;
        const QByteArray original = smallFile(random, 4 + static_cast<int>(random() % 9), values);
        QByteArray target = round % 5 == 0 ? original + smallFile(random, 3, values) : original;
        for (int k = 0; k < 4; ++k)
            target[placeIn(random, target)] = static_cast<char>('a' + random() % values);
        const QByteArray patch = qbytes(makeIpsPatch(bytesOf(original), bytesOf(target)));
        QString error;
        QCOMPARE(patches::applyIps(original, patch, &error), target);
        QVERIFY2(patch.size() == exhaustiveIpsSize(original, target),
                 (original + " -> " + target).constData());
    }
}

void TestPatchWriters::editPatches_data() {
    // What the ROM holds before the edit, and the edit as the window makes it in place. A
    // ceiling of 0 means none: the sizes a widely used patch creator gives for four edits.
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<int>("side");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("colour"); // -1 for a name edit
    QTest::addColumn<int>("ipsCeiling");
    QTest::addColumn<int>("bpsCeiling");

    const QByteArray rom = synthetic::romImage();
    QByteArray art = rom;
    for (EndzoneSide side : {EndzoneSide::Left, EndzoneSide::Right})
        for (int k = 1; k <= 18; ++k)
            for (const RomOffset offset : cellGroupOffsets(side, k))
                art[qsizetype(offset)] = static_cast<char>(0x40 + k);
    for (int side = 0; side < 2; ++side) {
        const auto endzone = static_cast<EndzoneSide>(side);
        const QByteArray sideWord = qbytes(sideName(endzone));
        for (int c = 0; c < static_cast<int>(kEndzoneColours.size()); ++c)
            QTest::addRow("%s %s", sideWord.constData(), kEndzoneColours[c].name)
                << rom << side << QString() << c << 0 << 0;
        for (int length = 0; length <= 9; ++length) {
            const QString name = QStringLiteral("Bears.TOP").left(length);
            QTest::addRow("%s name of %d", sideWord.constData(), length)
                << rom << side << name << -1 << 0 << 0;
        }
        QTest::addRow("%s name over custom art", sideWord.constData())
            << art << side << QStringLiteral("Bears") << -1 << 0 << 0;
        QTest::addRow("%s name equal to what is there", sideWord.constData())
            << qbytes(patchedImage(bytesOf(rom), RomEditor::nameEdit(endzone, "Lions").patch))
            << side << QStringLiteral("Lions") << -1 << 0 << 0;
    }
    QTest::newRow("left GIANTS") << rom << 0 << QStringLiteral("GIANTS") << -1 << 201 << 0;
    QTest::newRow("left two spaces") << rom << 0 << QStringLiteral("  ") << -1 << 164 << 0;
    QTest::newRow("right Cowboys") << rom << 1 << QStringLiteral("Cowboys") << -1 << 0 << 187;
    QTest::newRow("right a.b") << rom << 1 << QStringLiteral("a.b") << -1 << 0 << 163;
}

void TestPatchWriters::editPatches() {
    QFETCH(QByteArray, before);
    QFETCH(int, side);
    QFETCH(QString, name);
    QFETCH(int, colour);
    QFETCH(int, ipsCeiling);
    QFETCH(int, bpsCeiling);

    const synthetic::RomOnDisk file(before);
    RomEditor editor;
    acceptRom(editor, file.path());
    const auto endzone = static_cast<EndzoneSide>(side);
    if (colour < 0)
        editor.setEndzoneName(endzone, utf8(name));
    else
        editor.setEndzoneColour(endzone, kEndzoneColours[static_cast<std::size_t>(colour)]);
    const QByteArray edited = file.bytes();

    const QByteArray ips = qbytes(makeIpsPatch(bytesOf(before), bytesOf(edited)));
    QString error;
    const QByteArray fromIps = patches::applyIps(before, ips, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QOB_COMPARE_IMAGE(fromIps, edited);
    QCOMPARE(ips.size(), quadraticIpsSize(before, edited));

    const QByteArray bps = qbytes(makeBpsPatch(bytesOf(before), bytesOf(edited)));
    const patches::BpsApplied fromBps = patches::applyBps(before, bps);
    QVERIFY2(fromBps.error.isEmpty(), qPrintable(fromBps.error));
    QOB_COMPARE_IMAGE(fromBps.target, edited);
    // The best the reads alone can do, searched over every action sequence without copies.
    QVERIFY(bps.size() <= referenceBpsSize(before, edited, 0, 0, false));
    if (ipsCeiling > 0)
        QVERIFY(ips.size() <= ipsCeiling);
    if (bpsCeiling > 0)
        QVERIFY(bps.size() <= bpsCeiling);
}

void TestPatchWriters::crcOfTheTestsIsTheStandardOne() {
    QCOMPARE(patches::crc32Of("123456789"), std::uint32_t{0xCBF43926});
}

void TestPatchWriters::patchedImageRefusesOffsetsOutside() {
    const QByteArray image = varied(16);
    QCOMPARE(qbytes(patchedImage(bytesOf(image), {{15, 0x77}})), with(image, 15, bytesOf({0x77})));
    QVERIFY_THROWS_EXCEPTION(RomError, patchedImage(bytesOf(image), {{16, 0x77}}));
    QVERIFY_THROWS_EXCEPTION(RomError, patchedImage(bytesOf(image), {{-1, 0x77}}));
}

QTEST_GUILESS_MAIN(TestPatchWriters)
#include "test_patch_writers.moc"

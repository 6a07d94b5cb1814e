// The core's checksums, which use no Qt: the published values, and buffers of every size that
// matters to the blocks of SHA-1 against QCryptographicHash and the CRC-32 against the
// bit-by-bit definition.
#include "base/checksums.h"

#include <QCryptographicHash>
#include <QtTest>

#include <random>

namespace {

std::string_view viewOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The CRC-32 of ZIP and PNG, one bit at a time: the reflected polynomial 0xEDB88320, starting
// from all ones and ending inverted.
quint32 crc32BitByBit(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFF;
    for (const char byte : bytes) {
        crc ^= static_cast<std::uint8_t>(byte);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ ((crc & 1U) != 0 ? 0xEDB88320U : 0U);
    }
    return ~crc;
}

QByteArray randomBytes(qsizetype size, std::uint32_t seed) {
    std::mt19937 random(seed);
    QByteArray bytes(size, Qt::Uninitialized);
    for (char& byte : bytes)
        byte = static_cast<char>(random() & 0xFF);
    return bytes;
}

} // namespace

class TestChecksums : public QObject {
    Q_OBJECT

private slots:
    void publishedValues_data();
    void publishedValues();
    void randomBuffersAsQtAndDefinition_data();
    void randomBuffersAsQtAndDefinition();
};

void TestChecksums::publishedValues_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<uint>("crc32");
    QTest::addColumn<QString>("sha1");
    QTest::newRow("empty") << QByteArray() << 0x00000000U
                           << "da39a3ee5e6b4b0d3255bfef95601890afd80709";
    QTest::newRow("abc") << QByteArray("abc") << 0x352441C2U
                         << "a9993e364706816aba3e25717850c26c9cd0d89d";
    QTest::newRow("123456789") << QByteArray("123456789") << 0xCBF43926U
                               << "f7c3bc1d808e04732adf679965ccc34ca7ae3441";
    QTest::newRow("two blocks") << QByteArray(
                                       "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq")
                                << 0x171A3F5FU << "84983e441c3bd26ebaae4aa1f95129e5e54670f1";
    QTest::newRow("quick brown fox") << QByteArray("The quick brown fox jumps over the lazy dog")
                                     << 0x414FA339U << "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12";
    QTest::newRow("NUL inside") << QByteArray("a\0b", 3) << 0x15E87871U
                                << "4a3dec2d1f8245280855c42db0ee4239f917fdb8";
    QTest::newRow("a million a") << QByteArray(1000000, 'a') << 0xDC25BFBCU
                                 << "34aa973cd4c4daa4f61eeb2bdbad27316534016f";
}

void TestChecksums::publishedValues() {
    QFETCH(QByteArray, bytes);
    QFETCH(uint, crc32);
    QFETCH(QString, sha1);
    QCOMPARE(crc32Of(viewOf(bytes)), crc32);
    QCOMPARE(QString::fromStdString(sha1HexOf(viewOf(bytes))), sha1);
}

// The sizes around SHA-1's 64-byte blocks and the 56 bytes after which its padding takes a
// block of its own, around zlib's 32-byte braids, and some sizes up to 5000 at random.
void TestChecksums::randomBuffersAsQtAndDefinition_data() {
    QTest::addColumn<int>("size");
    for (int size : {0,  1,   3,   31,  32,  33,  55,   56,   57,   63,  64,
                     65, 119, 120, 127, 128, 129, 4095, 4096, 4097, 5000})
        QTest::newRow(qPrintable(QString::number(size))) << size;
    std::mt19937 random(5000);
    for (int n = 0; n < 12; ++n) {
        const int size = static_cast<int>(random() % 5001);
        QTest::newRow(qPrintable(QStringLiteral("%1 at random").arg(size))) << size;
    }
}

void TestChecksums::randomBuffersAsQtAndDefinition() {
    QFETCH(int, size);
    const QByteArray bytes = randomBytes(size, static_cast<std::uint32_t>(size));
    QCOMPARE(crc32Of(viewOf(bytes)), crc32BitByBit(bytes));
    QCOMPARE(QByteArray::fromStdString(sha1HexOf(viewOf(bytes))),
             QCryptographicHash::hash(bytes, QCryptographicHash::Sha1).toHex());
}

QTEST_GUILESS_MAIN(TestChecksums)
#include "test_checksums.moc"

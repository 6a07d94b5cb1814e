#include "bps_patch.h"

#include <zlib.h>

namespace {

enum Action : quint64 { SourceRead = 0, TargetRead = 1 };

// beat's variable-length number: seven bits a byte, lowest first, the last byte marked by its
// top bit; each further byte counts from one more than the bytes before could say, so that
// every number has exactly one form.
void putNumber(QByteArray& out, quint64 value) {
    for (;;) {
        const auto low = static_cast<char>(value & 0x7F);
        value >>= 7;
        if (value == 0) {
            out.append(static_cast<char>(0x80 | low));
            return;
        }
        out.append(low);
        --value;
    }
}

void putAction(QByteArray& out, Action action, qint64 length) {
    putNumber(out, (static_cast<quint64>(length - 1) << 2) | action);
}

void putCrc(QByteArray& out, const QByteArray& bytes) {
    const auto crc = static_cast<quint32>(
        crc32_z(0, reinterpret_cast<const Bytef*>(bytes.constData()), bytes.size()));
    for (int shift = 0; shift < 32; shift += 8)
        out.append(static_cast<char>((crc >> shift) & 0xFF));
}

} // namespace

QByteArray makeBpsPatch(const QByteArray& source, const QByteArray& target,
                        const QByteArray& metadata) {
    QByteArray patch("BPS1");
    putNumber(patch, source.size());
    putNumber(patch, target.size());
    putNumber(patch, metadata.size());
    patch.append(metadata);

    // SourceRead copies the source's bytes at the same place in the target, so the bytes an
    // edit keeps cost one action each stretch, and only the changed bytes travel in the patch.
    auto same = [&](qint64 i) { return i < source.size() && source[i] == target[i]; };
    qint64 i = 0;
    while (i < target.size()) {
        const bool keep = same(i);
        qint64 j = i + 1;
        while (j < target.size() && same(j) == keep)
            ++j;
        if (keep) {
            putAction(patch, SourceRead, j - i);
        } else {
            putAction(patch, TargetRead, j - i);
            patch.append(target.constData() + i, j - i);
        }
        i = j;
    }

    putCrc(patch, source);
    putCrc(patch, target);
    putCrc(patch, patch);
    return patch;
}

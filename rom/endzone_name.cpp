#include "endzone_name.h"

#include "endzone_glyphs.h"

#include <QChar>
#include <QStringBuilder>

namespace {

// Base offset of cell group 1. The groups follow four bytes apart, with one byte skipped
// after every fourth group.
constexpr RomOffset kLeftFirstGroup = 0x2C690;
constexpr RomOffset kRightFirstGroup = 0x2CCBF;

// Tiles around the letters that the game would otherwise leave showing; every name write
// blanks them, in this order.
constexpr std::array<RomOffset, 14> kLeftFixedBlanks{
    0x2C62D, 0x2C631, 0x2C635, 0x2C639, 0x2C668, 0x2C66C, 0x2C671,
    0x2C675, 0x2C6FC, 0x2C700, 0x2C704, 0x2C737, 0x2C73C, 0x2C733,
};
constexpr std::array<RomOffset, 14> kRightFixedBlanks{
    0x2CCC2, 0x2CCC6, 0x2CCCA, 0x2CCF9, 0x2CCFD, 0x2CD02, 0x2CDC4,
    0x2CDC8, 0x2CDCD, 0x2CDD1, 0x2CD95, 0x2CD91, 0x2CD8D, 0x2CD89,
};

const char* sideName(EndzoneSide side) {
    return side == EndzoneSide::Left ? "left" : "right";
}

template <typename Codes> void putGroup(RomPatch& patch, EndzoneSide side, int k, Codes codes) {
    const auto offsets = cellGroupOffsets(side, k);
    for (std::size_t n = 0; n < offsets.size(); ++n)
        patch.push_back({offsets[n], codes[n]});
}

} // namespace

std::u32string upperCaseName(const QString& text) {
    // Walks the text's code points as QString::toUcs4 does (a lone surrogate becomes the
    // replacement character), without building its list first.
    std::u32string name;
    name.reserve(static_cast<std::size_t>(text.size()));
    const QChar* const end = text.constEnd();
    for (const QChar* at = text.constBegin(); at != end; ++at) {
        char32_t ch = at->unicode();
        if (at->isHighSurrogate() && at + 1 != end && (at + 1)->isLowSurrogate()) {
            ch = QChar::surrogateToUcs4(*at, at[1]);
            ++at;
        } else if (at->isSurrogate()) {
            ch = QChar::ReplacementCharacter;
        }
        name.push_back(QChar::toUpper(ch));
    }
    return name;
}

std::u32string prepareName(const std::u32string& name) {
    const std::size_t positions = name.size() % 2 == 1 ? 9 : 8;
    const std::size_t padding = (positions - name.size()) / 2;
    std::u32string prepared;
    prepared.reserve(positions);
    prepared.append(padding, U' ').append(name).append(padding, U' ');
    return prepared;
}

std::pair<int, int> groupPair(EndzoneSide side, int positions, int i) {
    // The left end zone starts in its highest groups and runs down; the right one runs up.
    // With eight positions every pair moves by one group, half a letter, to keep the name
    // centred.
    if (side == EndzoneSide::Left)
        return positions == 9 ? std::pair{19 - 2 * i, 20 - 2 * i}
                              : std::pair{18 - 2 * i, 19 - 2 * i};
    return positions == 9 ? std::pair{2 * i - 1, 2 * i} : std::pair{2 * i, 2 * i + 1};
}

std::array<RomOffset, 6> cellGroupOffsets(EndzoneSide side, int k) {
    const RomOffset first = side == EndzoneSide::Left ? kLeftFirstGroup : kRightFirstGroup;
    const RomOffset b = first + 4 * (k - 1) + (k - 1) / 4;
    if (side == EndzoneSide::Left)
        return {b, b + 1, b + 2, b + 3, b + 0x66, b + 0x67};
    return {b, b + 1, b + 0x64, b + 0x65, b + 0x66, b + 0x67};
}

RomPatch namePatch(EndzoneSide side, const std::u32string& prepared) {
    RomPatch patch;
    // Two cell groups of six bytes for each of nine positions, or for eight and the two spare
    // groups, and the fixed blanks: the same count either way.
    patch.reserve(2 * 6 * 9 + kLeftFixedBlanks.size());
    const int positions = static_cast<int>(prepared.size());
    for (int i = 1; i <= positions; ++i) {
        const Glyph glyph = glyphFor(side, prepared[i - 1]);
        const auto [a, b] = groupPair(side, positions, i);
        putGroup(patch, side, a, glyph.data());
        putGroup(patch, side, b, glyph.data() + 6);
    }
    if (positions == 8) {
        const std::array<TileCode, 6> blanks{BlankTile, BlankTile, BlankTile,
                                             BlankTile, BlankTile, BlankTile};
        putGroup(patch, side, 1, blanks);
        putGroup(patch, side, kGroupCount, blanks);
    }
    const auto& fixed = side == EndzoneSide::Left ? kLeftFixedBlanks : kRightFixedBlanks;
    for (RomOffset offset : fixed)
        patch.push_back({offset, BlankTile});
    return patch;
}

QString nameConfirmation(EndzoneSide side, const std::u32string& name) {
    // Put together in one buffer: this text comes with every SAVE.
    const QLatin1String sideText(sideName(side));
    if (name.empty())
        return QLatin1String("No changes were made to the ") % sideText %
               QLatin1String(" endzone.");
    const QLatin1String before("The ");
    const QLatin1String middle(" endzone name has been changed to ");
    QString text;
    text.reserve(before.size() + sideText.size() + middle.size() +
                 2 * static_cast<qsizetype>(name.size()) + 1);
    text.append(before).append(sideText).append(middle);
    for (char32_t ch : name) {
        if (QChar::requiresSurrogates(ch))
            text.append(QChar(QChar::highSurrogate(ch))).append(QChar(QChar::lowSurrogate(ch)));
        else
            text.append(QChar(ch));
    }
    text.append(u'.');
    return text;
}

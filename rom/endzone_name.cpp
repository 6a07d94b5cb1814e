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
    const RomOffset b = first + 4 * RomOffset(k - 1) + (k - 1) / 4;
    if (side == EndzoneSide::Left)
        return {b, b + 1, b + 2, b + 3, b + 0x66, b + 0x67};
    return {b, b + 1, b + 0x64, b + 0x65, b + 0x66, b + 0x67};
}

namespace {

// Every byte a name of this many positions (8 or 9) writes, with blanks where the letters go:
// which bytes a name writes, and in what order, depends only on the side and the layout.
RomPatch blankNamePatch(EndzoneSide side, int positions) {
    RomPatch patch;
    // Two cell groups of six bytes for each of nine positions, or for eight and the two spare
    // groups, and the fixed blanks: the same count either way.
    patch.reserve(std::size_t{2} * 6 * 9 + kLeftFixedBlanks.size());
    const std::array<TileCode, 6> blanks{BlankTile, BlankTile, BlankTile,
                                         BlankTile, BlankTile, BlankTile};
    for (int i = 1; i <= positions; ++i) {
        const auto [a, b] = groupPair(side, positions, i);
        putGroup(patch, side, a, blanks);
        putGroup(patch, side, b, blanks);
    }
    if (positions == 8) {
        putGroup(patch, side, 1, blanks);
        putGroup(patch, side, kGroupCount, blanks);
    }
    const auto& fixed = side == EndzoneSide::Left ? kLeftFixedBlanks : kRightFixedBlanks;
    for (RomOffset offset : fixed)
        patch.push_back({offset, BlankTile});
    return patch;
}

const RomPatch& blankNamePatchFor(EndzoneSide side, int positions) {
    static const std::array<RomPatch, 4> built{
        blankNamePatch(EndzoneSide::Left, 9), blankNamePatch(EndzoneSide::Left, 8),
        blankNamePatch(EndzoneSide::Right, 9), blankNamePatch(EndzoneSide::Right, 8)};
    return built[(side == EndzoneSide::Left ? 0 : 2) + (positions == 9 ? 0 : 1)];
}

} // namespace

RomPatch namePatch(EndzoneSide side, const std::u32string& prepared) {
    const int positions = static_cast<int>(prepared.size());
    // The bytes come first in position order, twelve to a position (codes 1 to 6 into its first
    // group, 7 to 12 into its second), so only the letters' codes need filling in.
    RomPatch patch = blankNamePatchFor(side, positions);
    auto at = patch.begin();
    for (char32_t ch : prepared) {
        for (TileCode code : glyphFor(side, ch))
            (at++)->value = code;
    }
    return patch;
}

QString nameConfirmation(EndzoneSide side, const std::u32string& name) {
    const QLatin1String sideText(sideName(side));
    if (name.empty())
        return QLatin1String("No changes were made to the ") % sideText %
               QLatin1String(" endzone.");
    // Put together in one buffer of the right size: this text comes with every SAVE.
    const QLatin1String before("The ");
    const QLatin1String middle(" endzone name has been changed to ");
    qsizetype units = 0;
    for (char32_t ch : name)
        units += QChar::requiresSurrogates(ch) ? 2 : 1;
    QString text(before.size() + sideText.size() + middle.size() + units + 1, Qt::Uninitialized);
    QChar* out = text.data();
    for (const QLatin1String part : {before, sideText, middle})
        for (char ch : part)
            *out++ = QLatin1Char(ch);
    for (char32_t ch : name) {
        if (QChar::requiresSurrogates(ch)) {
            *out++ = QChar(QChar::highSurrogate(ch));
            *out++ = QChar(QChar::lowSurrogate(ch));
        } else {
            *out++ = QChar(ch);
        }
    }
    *out = u'.';
    return text;
}

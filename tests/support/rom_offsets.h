#pragma once

#include <QList>

#include <algorithm>

// Where a supported ROM keeps the bytes that QOB reads and writes, written down here from the
// ROM's layout on their own, apart from the program's tables, so that a wrong offset in the
// program shows up as a failing test.
namespace rom_offsets {

// A supported ROM holds 0xAA here.
inline constexpr qint64 kSignature = 0x2C68F;

// The highest offset any edit writes (the right end zone's last fixed blank); a file must reach
// it to be edited.
inline constexpr qint64 kLastWritten = 0x2CDD1;

struct Endzone {
    QList<qint64> colour;      // the colour bytes, in the order written; each gets the same code
    QList<qint64> groupBases;  // the first byte of cell groups 1 to 18
    QList<qint64> secondRuns;  // the first byte of each group's second run, groups 1 to 18
    QList<qint64> fixedBlanks; // the 14 bytes blanked after every name, in the order written
    int firstRun;              // how many of a group's six bytes lie in its first run
    qint64 nameFirst;          // the lowest byte a name write changes
    qint64 nameLast;           // and the highest

    // The six bytes of cell group k (from 1), in the order its six codes are written.
    QList<qint64> group(int k) const {
        QList<qint64> bytes;
        for (int n = 0; n < 6; ++n)
            bytes << (n < firstRun ? groupBases[k - 1] + n : secondRuns[k - 1] + n - firstRun);
        return bytes;
    }

    qint64 colourFirst() const { return *std::min_element(colour.begin(), colour.end()); }
    qint64 colourLast() const { return *std::max_element(colour.begin(), colour.end()); }
};

// A left cell group is four bytes in a row and two more 0x66 on; a right one two in a row and
// four more 0x64 on. After every fourth group one byte is skipped. The name area runs from the
// lowest fixed blank or group byte to the highest.
inline const Endzone kLeft{
    {0x2C423, 0x2C41E},
    {0x2C690, 0x2C694, 0x2C698, 0x2C69C, 0x2C6A1, 0x2C6A5, 0x2C6A9, 0x2C6AD, 0x2C6B2, 0x2C6B6,
     0x2C6BA, 0x2C6BE, 0x2C6C3, 0x2C6C7, 0x2C6CB, 0x2C6CF, 0x2C6D4, 0x2C6D8},
    {0x2C6F6, 0x2C6FA, 0x2C6FE, 0x2C702, 0x2C707, 0x2C70B, 0x2C70F, 0x2C713, 0x2C718, 0x2C71C,
     0x2C720, 0x2C724, 0x2C729, 0x2C72D, 0x2C731, 0x2C735, 0x2C73A, 0x2C73E},
    {0x2C62D, 0x2C631, 0x2C635, 0x2C639, 0x2C668, 0x2C66C, 0x2C671, 0x2C675, 0x2C6FC, 0x2C700,
     0x2C704, 0x2C737, 0x2C73C, 0x2C733},
    4,
    0x2C62D,
    0x2C73F,
};

inline const Endzone kRight{
    {0x2C41F},
    {0x2CCBF, 0x2CCC3, 0x2CCC7, 0x2CCCB, 0x2CCD0, 0x2CCD4, 0x2CCD8, 0x2CCDC, 0x2CCE1, 0x2CCE5,
     0x2CCE9, 0x2CCED, 0x2CCF2, 0x2CCF6, 0x2CCFA, 0x2CCFE, 0x2CD03, 0x2CD07},
    {0x2CD23, 0x2CD27, 0x2CD2B, 0x2CD2F, 0x2CD34, 0x2CD38, 0x2CD3C, 0x2CD40, 0x2CD45, 0x2CD49,
     0x2CD4D, 0x2CD51, 0x2CD56, 0x2CD5A, 0x2CD5E, 0x2CD62, 0x2CD67, 0x2CD6B},
    {0x2CCC2, 0x2CCC6, 0x2CCCA, 0x2CCF9, 0x2CCFD, 0x2CD02, 0x2CDC4, 0x2CDC8, 0x2CDCD, 0x2CDD1,
     0x2CD95, 0x2CD91, 0x2CD8D, 0x2CD89},
    2,
    0x2CCBF,
    0x2CDD1,
};

// The end zone of side (the program's EndzoneSide, or anything with a Left).
template <typename Side> const Endzone& of(Side side) {
    return side == Side::Left ? kLeft : kRight;
}

} // namespace rom_offsets

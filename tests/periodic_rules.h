#pragma once

#include "catalogue/element_table.h"

#include <QString>
#include <algorithm>

namespace molvara::test {

// What a grid cell holds, from the shape of the periodic table and the rules of its families
// rather than from the program's element table, so that a row slipped in that table shows up.

inline int atomicNumberOfCell(int row, int column)
{
    if (row == LanthanideRow)
        return 53 + column;
    if (row == ActinideRow)
        return 85 + column;
    if (row == 1)
        return column == 1 ? 1 : 2;
    const int periodStart[] = {0, 1, 3, 11, 19, 37, 55, 87};
    const int start = periodStart[row];
    if (column <= 2)
        return start + column - 1;
    if (row <= 3)
        return start + 2 + (column - 13);
    if (row <= 5)
        return start + column - 1;
    return start + 2 + 14 + (column - 3); // periods 6 and 7 skip the f-block row
}

inline Family familyOfCell(int row, int column)
{
    if (row == LanthanideRow)
        return Family::Lanthanide;
    if (row == ActinideRow)
        return Family::Actinide;
    if (column == 1)
        return Family::AlkaliMetal;
    if (column == 2)
        return Family::AlkalineEarthMetal;
    if (column <= 12)
        return Family::TransitionMetal;
    if (column == 17)
        return Family::Halogen;
    if (column == 18)
        return Family::NobleGas;
    const int otherMetalCells = row >= 3 ? std::min(row - 2, 4) : 0;
    return column - 13 < otherMetalCells ? Family::OtherMetal : Family::OtherNonMetal;
}

} // namespace molvara::test

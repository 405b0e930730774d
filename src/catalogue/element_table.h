#pragma once

#include <span>

namespace molvara {

enum class Family
{
    AlkaliMetal,
    AlkalineEarthMetal,
    TransitionMetal,
    OtherMetal,
    OtherNonMetal,
    Halogen,
    NobleGas,
    Lanthanide,
    Actinide,
};

// Grid rows 1 to 7 are the periods; the two f-block rows stand apart beneath them.
inline constexpr int LanthanideRow = 8;
inline constexpr int ActinideRow = 9;

// The identity and place of one element button. The button's control name is the key of the
// element's record, its caption the symbol and its tool tip the name.
struct ElementEntry
{
    const char* key;
    int row;
    int column;
    Family family;
    const char* symbol;
    const char* name;
};

// The 118 elements in grid order: row by row, left to right.
std::span<const ElementEntry> elementTable();

} // namespace molvara

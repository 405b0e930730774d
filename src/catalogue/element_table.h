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

// The display texts of an element besides its symbol and name, exactly as shown, blanks included.
struct ElementFacts
{
    const char* atomicNumber;
    const char* relativeAtomicMass;
    const char* meltingPoint;
    const char* boilingPoint;
    const char* electronegativity;
    const char* density;
    const char* ionicRadius;
    const char* ionisationPotential;
    const char* oxidationStates;
    const char* electronConfiguration;
    const char* inventor;
};

// One element button and its element. The button's control name is the key of the element's
// record, its caption the symbol and its tool tip the name, so button and record cannot differ.
struct ElementEntry
{
    const char* key;
    int row;
    int column;
    Family family;
    const char* symbol;
    const char* name;
    ElementFacts facts;
};

inline constexpr std::size_t ElementCount = 118;

// The elements in grid order: row by row, left to right.
std::span<const ElementEntry, ElementCount> elementTable();

} // namespace molvara

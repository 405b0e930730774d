#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <string_view>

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

// The thirteen display texts of an element, numbered as the information panel's value labels
// Lb1 to Lb13 that show them.
enum class ElementField
{
    AtomicNumber = 1,
    RelativeAtomicMass,
    MeltingPoint,
    BoilingPoint,
    Electronegativity,
    Density,
    IonicRadius,
    IonisationPotential,
    OxidationStates,
    ElectronConfiguration,
    Symbol,
    AtomicName,
    Inventor,
};
inline constexpr int ElementFieldCount = 13;

// One element button and its element. The button's control name is the key of the element's
// record, its caption the record's symbol and its tool tip the record's name, so button and
// record cannot differ.
struct ElementEntry
{
    const char* key;
    int row;
    int column;
    Family family;
    // Field k at index k - 1, exactly as shown, blanks included.
    std::array<const char*, ElementFieldCount> texts;

    constexpr std::string_view text(ElementField field) const { return texts[std::size_t(field) - 1]; }
    // The symbol as the button shows it: without the trailing blank some records give it.
    constexpr std::string_view caption() const
    {
        std::string_view symbol = text(ElementField::Symbol);
        while (symbol.ends_with(' '))
            symbol.remove_suffix(1);
        return symbol;
    }
};

inline constexpr std::size_t ElementCount = 118;

// The elements in grid order: row by row, left to right.
std::span<const ElementEntry, ElementCount> elementTable();

} // namespace molvara

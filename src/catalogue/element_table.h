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

// The display texts of an element, in the order the information panel shows them and the
// element table lists them. Count is no field: it counts them.
enum class ElementField
{
    AtomicNumber,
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
    Count
};
inline constexpr std::size_t ElementFieldCount = std::size_t(ElementField::Count);

// Every field in order, to go through them all.
inline constexpr std::array<ElementField, ElementFieldCount> ElementFields = [] {
    std::array<ElementField, ElementFieldCount> fields{};
    for (std::size_t i = 0; i < ElementFieldCount; ++i)
        fields[i] = ElementField(i);
    return fields;
}();

// One element button and its element. The button's control name is the key of the element's
// record, its caption the record's symbol and its tool tip the record's name, so button and
// record cannot differ.
struct ElementEntry
{
    const char* key;
    int row;
    int column;
    Family family;
    // Indexed by ElementField, exactly as shown, blanks included.
    std::array<const char*, ElementFieldCount> texts;

    constexpr std::string_view text(ElementField field) const { return texts[std::size_t(field)]; }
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

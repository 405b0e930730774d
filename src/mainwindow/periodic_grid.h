#pragma once

#include "catalogue/element_table.h"
#include "ui/control_declaration.h"

#include <QString>
#include <vector>

namespace molvara {

inline constexpr int GridButtonSize = 495;
inline constexpr int GridPitch = 480;

TwipsRect gridCellRect(int row, int column);

// The face colour of a family's element buttons, which the legend's swatches repeat.
constexpr ColourValue familyColour(Family family)
{
    switch (family) {
    case Family::AlkaliMetal:
        return 0x0000FF;
    case Family::AlkalineEarthMetal:
        return 0x00C000;
    case Family::TransitionMetal:
        return 0xFF0000;
    case Family::OtherMetal:
        return 0x808000;
    case Family::OtherNonMetal:
        return 0x0080FF;
    case Family::Halogen:
        return 0x000080;
    case Family::NobleGas:
        return 0x00FF00;
    case Family::Lanthanide:
        return 0x00FFFF;
    case Family::Actinide:
        return 0xFFC0FF;
    }
    return NoColour;
}

// A family as a screen reader says it, as in "Co, 27, transition metal".
constexpr std::string_view familyName(Family family)
{
    switch (family) {
    case Family::AlkaliMetal:
        return "alkali metal";
    case Family::AlkalineEarthMetal:
        return "alkaline earth metal";
    case Family::TransitionMetal:
        return "transition metal";
    case Family::OtherMetal:
        return "other metal";
    case Family::OtherNonMetal:
        return "other non-metal";
    case Family::Halogen:
        return "halogen";
    case Family::NobleGas:
        return "noble gas";
    case Family::Lanthanide:
        return "lanthanide";
    case Family::Actinide:
        return "actinide";
    }
    return {};
}

// An element's family as a screen reader says it. The table puts hydrogen at the head of the
// alkali metals' column and the legend colours it with them, but it is a non-metal: it is said
// to be grouped with them.
inline QString spokenFamily(const ElementEntry& element)
{
    if (element.family == Family::AlkaliMetal && element.row == 1)
        return QStringLiteral("non-metal, grouped with the alkali metals");
    return QString::fromUtf8(familyName(element.family).data(), qsizetype(familyName(element.family).size()));
}

// The element buttons and the two placeholders that mark where the f-block rows belong, in grid
// order. Tab order follows the grid, starting at Command1 (hydrogen).
std::vector<ControlDeclaration> gridButtonDeclarations();

} // namespace molvara

#pragma once

#include "catalogue/element_table.h"
#include "ui/control_declaration.h"

#include <vector>

namespace molvara {

inline constexpr int GridButtonSize = 495;
inline constexpr int GridPitch = 480;

TwipsRect gridCellRect(int row, int column);
ColourValue familyColour(Family family);

// The element buttons in grid order, then the two placeholders that mark where the f-block rows
// belong. Tab order follows the grid, starting at Command1 (hydrogen).
std::vector<ControlDeclaration> gridButtonDeclarations();

} // namespace molvara

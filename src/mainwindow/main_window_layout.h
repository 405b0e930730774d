#pragma once

#include "ui/control_declaration.h"

#include <QSize>
#include <vector>

namespace molvara {

// The main window's client area as laid out, below the menu bar.
inline constexpr TwipsRect MainClientArea{0, 0, 15240, 10380};

// Every control of the main window, in stacking order: the first declared lies on top.
std::vector<ControlDeclaration> mainWindowLayout();

} // namespace molvara

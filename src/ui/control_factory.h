#pragma once

#include "ui/control_declaration.h"

#include <span>

class QWidget;

namespace molvara {

// Builds a window's controls from its layout table. Each widget's object name is its control
// name, so code and tests find controls by name. Containers must be declared before the
// controls they hold.
void buildControls(QWidget* clientArea, std::span<const ControlDeclaration> declarations);

} // namespace molvara

#pragma once

class QWidget;

namespace molvara {

class CommonDialog;
class MessageBoxes;

// What the Change menu's commands work on: the main window's client area, whose controls they
// change by name, the chooser component, and the boxes that ask and warn.
struct ChangeCommandContext
{
    QWidget* clientArea;
    CommonDialog& chooser;
    MessageBoxes& boxes;
};

} // namespace molvara

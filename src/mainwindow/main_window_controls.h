#pragma once

#include "catalogue/element_table.h"
#include "mainwindow/information_panel.h"
#include "views/change_command_context.h"
#include "views/panel_views.h"

#include <array>

namespace molvara {

class BuiltControls;
class FaceButton;

// The main window's controls that its code works on, resolved once after the factory has built
// them. A control missing from the layout is found here, when the window is made.
struct MainWindowControls
{
    InformationPanelControls information;
    PanelAreaControls panels;
    ChangeTargets change;
    // In the order of the element table, so that button i shows element i.
    std::array<FaceButton*, ElementCount> elementButtons{};
};

// The client area and the announcement are the window's own, not controls of its layout.
MainWindowControls resolveMainWindowControls(const BuiltControls& built, ClientArea* clientArea,
                                             Announcement* announcement);

} // namespace molvara

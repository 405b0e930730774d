#pragma once

#include <span>

namespace molvara {

class MainWindow;

enum class MenuLevel
{
    Menu,
    Item,
    Separator
};

// One entry of the menu bar. The caption marks its access key with "&"; its trailing blanks
// are part of it and widen the item. The event names the control and event the handler serves.
struct MenuDeclaration
{
    const char* name;
    MenuLevel level;
    const char* caption;
    const char* shortcut; // nullptr: none
    const char* event;    // nullptr: the entry only opens or divides
    void (MainWindow::*handler)();
};

// The menu bar in display order: each menu followed by its items.
std::span<const MenuDeclaration> menuTable();

} // namespace molvara

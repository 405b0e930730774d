#pragma once

#include "views/change_command_context.h"

#include <functional>
#include <span>

namespace molvara {

class BackgroundPicture;
class PanelArea;

enum class MenuLevel
{
    Menu,
    Item,
    Separator
};

// What the menu commands work on: the window's parts, not the window.
struct MenuContext
{
    const PanelArea& panels;
    ChangeCommandContext change;
    BackgroundPicture& backgroundPicture;
    // Ends the program with the window.
    std::function<void()> endProgram;
};

using MenuHandler = void (*)(const MenuContext& context);

// One entry of the menu bar. The caption marks its access key with "&"; its trailing blanks
// are part of it and widen the item. The event names the control and event the handler serves,
// and a failure of the handler by it.
struct MenuDeclaration
{
    const char* name;
    MenuLevel level;
    const char* caption;
    const char* shortcut; // nullptr: none
    const char* event;    // nullptr: the entry only opens or divides
    MenuHandler handler;  // nullptr with the event

    // Runs the handler; a failure it cannot handle goes on to the error report with the event named.
    void run(const MenuContext& context) const;
};

// The menu bar in display order: each menu followed by its items.
std::span<const MenuDeclaration> menuTable();

} // namespace molvara

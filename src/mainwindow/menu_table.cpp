/*
 * Keeps the menu bar as a constant table whose items point at small handlers, each forwarding to
 * one part of the MenuContext: the panel area, the colour commands, the background picture or the
 * program's end. menuTable hands the table out as a span in display order. run calls an item's
 * handler and rethrows a FatalError or std::exception as a FatalError that names the item's event.
 * A compile-time check keeps events on items and off menus and separators.
 */
#include "menu_table.h"

#include "ui/fatal_error.h"
#include "ui/message_boxes.h"
#include "views/background_picture.h"
#include "views/colour_commands.h"
#include "views/panel_views.h"

#include <array>
#include <exception>

namespace molvara {

namespace {

// One instantiation per view gives each block chart and the About card its own plain function
// pointer, which the table needs because MenuHandler holds no captures.
template <PanelView View> void showView(const MenuContext& context)
{
    context.panels.showView(View);
}

void askToExit(const MenuContext& context)
{
    // Only a Yes answer ends the program; any other answer leaves the window open.
    if (context.change.boxes.askYesNo(
            context.change.window, QStringLiteral("Molvara Exit"),
            paddedQuestion(QStringLiteral("Do you want to exit Molvara programme?"))) ==
        MessageBoxes::Answer::Yes)
        context.endProgram();
}

void chooseBackgroundPicture(const MenuContext& context)
{
    context.backgroundPicture.choose();
}

void chooseBackColour(const MenuContext& context)
{
    changeBackColour(context.change);
}

void chooseFontColour(const MenuContext& context)
{
    changeFontColour(context.change);
}

void chooseLineColour(const MenuContext& context)
{
    changeLineColour(context.change);
}

using enum MenuLevel;
using enum PanelView;

// clang-format off
constexpr std::array<MenuDeclaration, 14> Menus{{
    {"main",   Menu,      "&Periodic Blocks",           nullptr,  nullptr,        nullptr},
    {"sblock", Item,      "&s-block              ",     "Ctrl+S", "sblock_Click", showView<SBlockChart>},
    {"pblock", Item,      "&p-block            ",       "Ctrl+P", "pblock_Click", showView<PBlockChart>},
    {"dblock", Item,      "&d-block                  ", "Ctrl+D", "dblock_Click", showView<DBlockChart>},
    {"fblock", Item,      "&f-block                 ",  "Ctrl+F", "fblock_Click", showView<FBlockChart>},
    {"sa",     Separator, "-",                          nullptr,  nullptr,        nullptr},
    {"exit",   Item,      "&Exit",                      "Ctrl+E", "exit_Click",   askToExit},
    {"dgfd",   Menu,      "&Change",                    nullptr,  nullptr,        nullptr},
    {"Bgpic",  Item,      "&Background picture..",      nullptr,  "Bgpic_Click",  chooseBackgroundPicture},
    {"bgcol",  Item,      "&Back Colour",               "Ctrl+C", "bgcol_Click",  chooseBackColour},
    {"fc",     Item,      "&Font colour ",              "Ctrl+A", "fc_Click",     chooseFontColour},
    {"bco",    Item,      "&Line colour",               "Ctrl+L", "bco_Click",    chooseLineColour},
    {"About",  Menu,      "&About",                     nullptr,  nullptr,        nullptr},
    {"gaya",   Item,      "&About us..",                nullptr,  "gaya_Click",   showView<AboutCard>},
}};
// clang-format on

// Items, and items alone, have an event, so that every handler's failure can be named. (Their
// handlers are checked by the tests: GCC's sanitizers cannot compare function addresses in a
// constant expression.)
constexpr bool eventsGoWithItems()
{
    // Adding an item with a null event, or giving a menu or separator an event, stops the build
    // here.
    for (const MenuDeclaration& entry : Menus)
        if ((entry.event != nullptr) != (entry.level == Item))
            return false;
    return true;
}
static_assert(eventsGoWithItems(), "Menus: every item has an event, menus and separators none");

} // namespace

std::span<const MenuDeclaration> menuTable()
{
    return Menus;
}

// The error report names the event whose handler failed: "fc_Click: …". Other throws go on as
// they are, to be reported as unknown failures.
void MenuDeclaration::run(const MenuContext& context) const
{
    // For example, a handler of fc_Click that throws FatalError("x") leaves run as
    // FatalError("fc_Click: x").
    const auto failed = [this](const QString& failure) {
        return FatalError(QString::fromUtf8(event) + QStringLiteral(": ") + failure);
    };
    try {
        handler(context);
    } catch (const FatalError& error) {
        throw failed(error.failure());
    } catch (const std::exception& error) {
        // A standard exception's message is read as local 8-bit text. A throw of any other type is
        // not caught and passes on unchanged.
        throw failed(QString::fromLocal8Bit(error.what()));
    }
}

} // namespace molvara

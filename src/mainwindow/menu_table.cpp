#include "menu_table.h"

#include "mainwindow/main_window.h"

#include <array>

namespace molvara {

namespace {

using enum MenuLevel;
using W = MainWindow;

// clang-format off
constexpr std::array<MenuDeclaration, 14> Menus{{
    {"main",   Menu,      "&Periodic Blocks",           nullptr,  nullptr,        nullptr},
    {"sblock", Item,      "&s-block              ",     "Ctrl+S", "sblock_Click", &W::showSBlockChart},
    {"pblock", Item,      "&p-block            ",       "Ctrl+P", "pblock_Click", &W::showPBlockChart},
    {"dblock", Item,      "&d-block                  ", "Ctrl+D", "dblock_Click", &W::showDBlockChart},
    {"fblock", Item,      "&f-block                 ",  "Ctrl+F", "fblock_Click", &W::showFBlockChart},
    {"sa",     Separator, "-",                          nullptr,  nullptr,        nullptr},
    {"exit",   Item,      "&Exit",                      "Ctrl+E", "exit_Click",   &W::askToExit},
    {"dgfd",   Menu,      "&Change",                    nullptr,  nullptr,        nullptr},
    {"Bgpic",  Item,      "&Background picture..",      nullptr,  "Bgpic_Click",  &W::chooseBackgroundPicture},
    {"bgcol",  Item,      "&Back Colour",               "Ctrl+C", "bgcol_Click",  &W::chooseBackColour},
    {"fc",     Item,      "&Font colour ",              "Ctrl+A", "fc_Click",     &W::chooseFontColour},
    {"bco",    Item,      "&Line colour",               "Ctrl+L", "bco_Click",    &W::chooseLineColour},
    {"About",  Menu,      "&About",                     nullptr,  nullptr,        nullptr},
    {"gaya",   Item,      "&About us..",                nullptr,  "gaya_Click",   &W::showAboutCard},
}};
// clang-format on

} // namespace

std::span<const MenuDeclaration> menuTable()
{
    return Menus;
}

} // namespace molvara

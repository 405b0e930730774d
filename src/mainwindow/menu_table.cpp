#include "menu_table.h"

#include "mainwindow/main_window.h"

#include <array>

namespace molvara {

namespace {

using enum MenuLevel;
using W = MainWindow;

// clang-format off
constexpr std::array<MenuDeclaration, 14> Menus{{
    {"main",   Menu,      "&Periodic Blocks",                     nullptr,  nullptr},
    {"sblock", Item,      "&s-block              ",               "Ctrl+S", &W::sblock_Click},
    {"pblock", Item,      "&p-block            ",                 "Ctrl+P", &W::pblock_Click},
    {"dblock", Item,      "&d-block                  ",           "Ctrl+D", &W::dblock_Click},
    {"fblock", Item,      "&f-block                 ",            "Ctrl+F", &W::fblock_Click},
    {"sa",     Separator, "-",                                    nullptr,  nullptr},
    {"exit",   Item,      "&Exit",                                "Ctrl+E", &W::exit_Click},
    {"dgfd",   Menu,      "&Change",                              nullptr,  nullptr},
    {"Bgpic",  Item,      "&Background picture..",                nullptr,  &W::Bgpic_Click},
    {"bgcol",  Item,      "&Back Colour",                         "Ctrl+C", &W::bgcol_Click},
    {"fc",     Item,      "&Font colour ",                        "Ctrl+A", &W::fc_Click},
    {"bco",    Item,      "&Line colour",                         "Ctrl+L", &W::bco_Click},
    {"About",  Menu,      "&About",                               nullptr,  nullptr},
    {"gaya",   Item,      "&About us..",                          nullptr,  &W::gaya_Click},
}};
// clang-format on

} // namespace

std::span<const MenuDeclaration> menuTable()
{
    return Menus;
}

} // namespace molvara

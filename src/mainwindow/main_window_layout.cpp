#include "main_window_layout.h"

#include "mainwindow/periodic_grid.h"

namespace molvara {

namespace {

constexpr ColourValue Yellow = 0x00FFFF;
constexpr FontSpec BlockLabelFont{"MS Sans Serif", 8.25, true};

constexpr ControlDeclaration blockLabel(const char* name, const char* caption, int left, int top)
{
    ControlDeclaration d;
    d.name = name;
    d.kind = ControlKind::Label;
    d.rect = {left, top, 975, 255};
    d.text = caption;
    d.foreground = Yellow;
    d.font = BlockLabelFont;
    d.flags = Centred;
    return d;
}

constexpr ControlDeclaration line(const char* name, TwipsLine ends, ColourValue colour = Yellow)
{
    ControlDeclaration d;
    d.name = name;
    d.kind = ControlKind::Line;
    d.line = ends;
    d.foreground = colour;
    return d;
}

// clang-format off
constexpr ControlDeclaration FixedControls[] = {
    blockLabel("Label12", "s-block",  6360,  720),
    blockLabel("Label13", "p-block", 13080,  600),
    blockLabel("Label14", "d-block",  9120, 2040),
    blockLabel("Label15", "f-block",  6240, 5760),

    // Block brackets, each open towards the cells it marks.
    line("Line3",  { 6360, 1080,  7320, 1080}),
    line("Line1",  { 6360, 1320,  6360, 1080}),
    line("Line2",  { 7320, 1320,  7320, 1080}),
    line("Line12", {12120,  960, 15000,  960}),
    line("Line10", {12120, 1200, 12120,  960}),
    line("Line11", {15000, 1200, 15000,  960}),
    line("Line6",  { 7440, 2400, 12000, 2400}),
    line("Line4",  { 7440, 2640,  7440, 2400}),
    line("Line5",  {12000, 2640, 12000, 2400}),
    line("Line9",  { 7320, 6240,  7320, 5280}),
    line("Line7",  { 7320, 5280,  7560, 5280}),
    line("Line8",  { 7320, 6240,  7560, 6240}),
    // Separates the left-hand panel area from the grid.
    line("Line13", { 6240,    0,  6240, 10560}, SystemColour::MenuBackground),
};
// clang-format on

} // namespace

std::vector<ControlDeclaration> mainWindowLayout()
{
    std::vector<ControlDeclaration> layout = gridButtonDeclarations();
    layout.insert(layout.end(), std::begin(FixedControls), std::end(FixedControls));
    return layout;
}

} // namespace molvara

/*
 * Builds the main window's control declarations as constant tables and joins them into one list.
 * Small constexpr builders fill in the fields that one kind of control shares, so a table row
 * gives only its name, place, text and whatever differs. mainWindowLayout joins the information
 * panel, the picture panels, the grid buttons from gridButtonDeclarations, the legend and the
 * fixed labels and lines. Because the first declared control lies on top, that order decides what
 * covers what. The colour role given to each control decides which change-target list gathers it
 * when the controls are resolved, and so which recolour command reaches it.
 */
#include "main_window_layout.h"

#include "mainwindow/periodic_grid.h"

namespace molvara {

namespace {

// Each colour is used as given wherever its name appears, so changing one recolours every panel
// label, legend label, block label or bracket that names it.
constexpr ColourValue Yellow = 0x00FFFF;
constexpr ColourValue Green = 0x00FF00;
constexpr ColourValue White = 0xFFFFFF;
// BlockLabelFont and PanelFont hold equal values but stay separate, so the block labels' font can
// change without touching the panel's, the legend's or their frames'.
constexpr FontSpec BlockLabelFont{"MS Sans Serif", 8.25, true};
constexpr FontSpec PanelFont{"MS Sans Serif", 8.25, true};
constexpr FontSpec SymbolFont{"Times New Roman", 120, true};
constexpr FontSpec NameFont{"Times New Roman", 36, true};

// Every label made here lies in Frame1 and takes PanelFont; only the name, place, text, colour and
// role vary. The role decides where the label lands when the controls are resolved: ValueText
// labels join change.texts and Caption labels join change.captions.
constexpr ControlDeclaration panelLabel(const char* name, TwipsRect rect, const char* text,
                                        ColourValue colour, ColourRole role)
{
    ControlDeclaration d;
    d.name = name;
    d.container = "Frame1";
    d.rect = rect;
    d.text = text;
    d.foreground = colour;
    d.font = PanelFont;
    d.colourRole = role;
    return d;
}

constexpr ControlDeclaration caption(const char* name, TwipsRect rect, const char* text)
{
    return panelLabel(name, rect, text, Green, ColourRole::Caption);
}

constexpr ControlDeclaration value(const char* name, TwipsRect rect, const char* text)
{
    // Value labels are white, and the ValueText role puts them first among the recoloured texts,
    // ahead of the block and family labels.
    return panelLabel(name, rect, text, White, ColourRole::ValueText);
}

// A swatch is a disabled button of fixed size 855 by 195 inside Frame2. Its face comes from
// familyColour, the same function that colours the grid buttons, so the legend matches them. Its
// text is a single blank, and accessibleName carries familyName for a screen reader.
constexpr ControlDeclaration swatch(const char* name, int left, int top, Family family)
{
    ControlDeclaration d;
    d.name = name;
    d.kind = ControlKind::Button;
    d.container = "Frame2";
    d.rect = {left, top, 855, 195};
    d.text = " ";
    d.background = familyColour(family);
    d.accessibleName = familyName(family);
    d.flags = Disabled;
    return d;
}

// Family labels are yellow and 255 high, with the width given per row. The FamilyText role puts
// them last among the recoloured texts. An empty toolTip, as for Ls4, is passed on as it stands.
constexpr ControlDeclaration familyLabel(const char* name, int left, int top, int width, const char* text,
                                         std::string_view toolTip)
{
    ControlDeclaration d;
    d.name = name;
    d.container = "Frame2";
    d.rect = {left, top, width, 255};
    d.text = text;
    d.foreground = Yellow;
    d.font = PanelFont;
    d.toolTip = toolTip;
    d.colourRole = ColourRole::FamilyText;
    return d;
}

// The information panel lies over the picture panels of the left-hand area.
// clang-format off
constexpr ControlDeclaration InformationPanel[] = {
    {.name = "Frame1", .kind = ControlKind::Frame, .rect = {240, 600, 5895, 9495}, .text = "Informations",
     .foreground = Green, .background = SystemColour::MenuText, .font = PanelFont, .flags = Hidden,
     .colourRole = ColourRole::Background},
    {.name = "Lb11", .container = "Frame1", .rect = {120, 360, 5655, 2655}, .text = "Atom",
     .foreground = Yellow, .font = SymbolFont, .flags = Centred, .colourRole = ColourRole::ValueText},
    {.name = "Lb12", .container = "Frame1", .rect = {0, 2880, 5775, 855}, .text = "Atomic name",
     .foreground = Yellow, .font = NameFont, .flags = Centred, .colourRole = ColourRole::ValueText},
    caption("Label9",  { 120, 4200, 2295, 255}, "Atomic Number"),
    value("Lb1",       {2400, 4200, 2295, 255}, ":"),
    caption("Label1",  { 120, 4560, 2295, 255}, "Relative Atomic mass"),
    value("Lb2",       {2400, 4560, 2295, 255}, " :"),
    caption("Label2",  { 120, 4920, 2295, 255}, "Melting point"),
    value("Lb3",       {2400, 4920, 2295, 255}, ":"),
    caption("Label3",  { 120, 5280, 2295, 255}, "Boiling point"),
    value("Lb4",       {2400, 5280, 2295, 255}, ":"),
    caption("Label4",  { 120, 5640, 1935, 495}, "Electronegativity (Allred, Rochow)"),
    value("Lb5",       {2400, 5760, 2295, 255}, ":"),
    caption("Label5",  { 120, 6240, 2295, 255}, "Density, 20\u00B0C"),
    value("Lb6",       {2400, 6240, 2295, 255}, " :"),
    caption("Label6",  { 120, 6600, 2175, 495}, " Crystal Ionic Radius,A (Principal valential -state"),
    value("Lb7",       {2400, 6600, 2295, 255}, ":"),
    caption("Label7",  { 120, 7200, 2295, 495}, "Ionisation Potential eV (I-Spectra)"),
    value("Lb8",       {2400, 7200, 2295, 255}, ":"),
    caption("Label8",  { 120, 7800, 2295, 255}, "Oxidation states"),
    value("Lb9",       {2400, 7800, 3015, 255}, ":"),
    caption("Label11", { 120, 8280, 2295, 255}, "Electron configuration"),
    value("Lb10",      {2400, 8280, 3015, 255}, ":"),
    caption("Label10", { 240, 8880, 2295, 255}, "Inventor"),
    // Within the frame, where a line of the discoverers shows whole, on up to three lines.
    value("Lb13",      {2400, 8880, 3375, 600}, ":"),
};

// The block charts and the About card share the panel area under the information panel. Tab
// reaches the one shown after the grid, for a screen reader to read it again.
constexpr int AfterTheGrid = int(ElementCount);
// Picture1 to Picture3 share one rect, Picture4 sits 120 further left, and Picture5, the only one
// not Hidden, is larger and sets no background. The rows follow PictureOfView's order. Tab indices
// go on from the grid's 0 to ElementCount - 1, so Picture5 takes ElementCount + 4.
constexpr ControlDeclaration PicturePanels[] = {
    {.name = "Picture1", .kind = ControlKind::Picture, .rect = {600, 1320, 5295, 8175},
     .background = SystemColour::WindowBackground, .flags = Hidden | TabStop, .tabIndex = AfterTheGrid},
    {.name = "Picture2", .kind = ControlKind::Picture, .rect = {600, 1320, 5295, 8175},
     .background = SystemColour::WindowBackground, .flags = Hidden | TabStop, .tabIndex = AfterTheGrid + 1},
    {.name = "Picture3", .kind = ControlKind::Picture, .rect = {600, 1320, 5295, 8175},
     .background = SystemColour::WindowBackground, .flags = Hidden | TabStop, .tabIndex = AfterTheGrid + 2},
    {.name = "Picture4", .kind = ControlKind::Picture, .rect = {480, 1320, 5295, 8175},
     .background = SystemColour::WindowBackground, .flags = Hidden | TabStop, .tabIndex = AfterTheGrid + 3},
    {.name = "Picture5", .kind = ControlKind::Picture, .rect = {240, 1200, 5895, 8415}, .flags = TabStop,
     .tabIndex = AfterTheGrid + 4},
};

// The legend of the nine families under the grid: a swatch of each family's colour and its name.
constexpr ControlDeclaration Legend[] = {
    {.name = "Frame2", .kind = ControlKind::Frame, .rect = {7080, 6720, 7815, 2535}, .text = "Key wards",
     .foreground = Green, .background = SystemColour::ButtonText, .font = PanelFont,
     .colourRole = ColourRole::Background},
    swatch("Command83",  600,  960, Family::AlkaliMetal),
    swatch("Command94",  600, 1200, Family::Halogen),
    swatch("Command93",  600, 1440, Family::TransitionMetal),
    swatch("Command92",  600, 1680, Family::OtherMetal),
    swatch("Command91",  600, 1920, Family::OtherNonMetal),
    swatch("Command90", 4200,  960, Family::AlkalineEarthMetal),
    swatch("Command89", 4200, 1200, Family::NobleGas),
    swatch("Command87", 4200, 1440, Family::Lanthanide),
    swatch("Command88", 4200, 1680, Family::Actinide),
    familyLabel("Ls1", 1800,  960, 2175, "Alkali Metals   ",      "Alkali Metals "),
    familyLabel("Ls2", 1800, 1200, 2175, "Halogens",              "Halogens"),
    familyLabel("Ls3", 1800, 1440, 2535, "Transition Metals  ",   "Transition Metals  "),
    familyLabel("Ls5", 1800, 1680, 2175, "Other Metals",          "Other Metals"),
    familyLabel("Ls4", 1800, 1920, 2535, "Other Non-Metals",      {}),
    familyLabel("Ls6", 5400,  960, 2655, "Alkaline Earth Metals ", "Alkaline Earth Metals "),
    familyLabel("Ls7", 5400, 1200, 2415, "Noble gases",           "Noble gases"),
    familyLabel("Ls8", 5400, 1440, 2655, "Lanthanides series",    "Lanthanides series"),
    familyLabel("Ls9", 5400, 1680, 2415, "Actinides series   ",   "Actinides series   "),
};
// clang-format on

constexpr ControlDeclaration blockLabel(const char* name, const char* caption, int left, int top)
{
    // Unlike the panel and legend controls, block labels set no container. They all share one size
    // of 975 by 255, are centred, and take the BlockText role.
    ControlDeclaration d;
    d.name = name;
    d.kind = ControlKind::Label;
    d.rect = {left, top, 975, 255};
    d.text = caption;
    d.foreground = Yellow;
    d.font = BlockLabelFont;
    d.flags = Centred;
    d.colourRole = ColourRole::BlockText;
    return d;
}

constexpr ControlDeclaration line(const char* name, TwipsLine ends, ColourValue colour, ColourRole role)
{
    // A line takes its two ends in place of a rect. ColourRole::None, as on Line13, keeps a line
    // out of the lists that are gathered by role.
    ControlDeclaration d;
    d.name = name;
    d.kind = ControlKind::Line;
    d.line = ends;
    d.foreground = colour;
    d.colourRole = role;
    return d;
}

constexpr ControlDeclaration bracket(const char* name, TwipsLine ends)
{
    // Brackets are yellow, and the BracketLine role gathers them into change.bracketLines.
    return line(name, ends, Yellow, ColourRole::BracketLine);
}

// clang-format off
constexpr ControlDeclaration FixedControls[] = {
    blockLabel("Label12", "s-block",  6360,  720),
    blockLabel("Label13", "p-block", 13080,  600),
    blockLabel("Label14", "d-block",  9120, 2040),
    blockLabel("Label15", "f-block",  6240, 5760),

    // Block brackets, each open towards the cells it marks.
    bracket("Line3",  { 6360, 1080,  7320, 1080}),
    bracket("Line1",  { 6360, 1320,  6360, 1080}),
    bracket("Line2",  { 7320, 1320,  7320, 1080}),
    bracket("Line12", {12120,  960, 15000,  960}),
    bracket("Line10", {12120, 1200, 12120,  960}),
    bracket("Line11", {15000, 1200, 15000,  960}),
    bracket("Line6",  { 7440, 2400, 12000, 2400}),
    bracket("Line4",  { 7440, 2640,  7440, 2400}),
    bracket("Line5",  {12000, 2640, 12000, 2400}),
    bracket("Line9",  { 7320, 6240,  7320, 5280}),
    bracket("Line7",  { 7320, 5280,  7560, 5280}),
    bracket("Line8",  { 7320, 6240,  7560, 6240}),
    // Separates the left-hand panel area from the grid.
    line("Line13", { 6240,    0,  6240, 10560}, SystemColour::MenuBackground, ColourRole::None),
};
// clang-format on

} // namespace

std::vector<ControlDeclaration> mainWindowLayout()
{
    // Starting with the information panel puts Frame1 and its labels above the picture panels they
    // overlap. For example, Frame1 starts at left 240, top 600, and Picture5 starts at left 240,
    // top 1200.
    std::vector<ControlDeclaration> layout(std::begin(InformationPanel), std::end(InformationPanel));
    layout.insert(layout.end(), std::begin(PicturePanels), std::end(PicturePanels));
    // The grid buttons carry tab indices from 0, which is why the picture panels count on from
    // ElementCount.
    const std::vector<ControlDeclaration> grid = gridButtonDeclarations();
    layout.insert(layout.end(), grid.begin(), grid.end());
    layout.insert(layout.end(), std::begin(Legend), std::end(Legend));
    // The fixed labels and lines go last, so they lie beneath every control declared before them.
    layout.insert(layout.end(), std::begin(FixedControls), std::end(FixedControls));
    return layout;
}

} // namespace molvara

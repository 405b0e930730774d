#pragma once

#include "ui/colour_value.h"
#include "ui/twips.h"

#include <QtGlobal>
#include <string_view>

namespace molvara {

enum class ControlKind
{
    Button,
    Label,
    Line,
    Frame,
    Picture
};

enum ControlFlag : unsigned
{
    NoFlags = 0,
    Hidden = 1u << 0,
    Disabled = 1u << 1,
    Centred = 1u << 2,
    TakesFocus = 1u << 3,
    Opaque = 1u << 4,
    TabStop = 1u << 5, // reached with Tab, not by a click
};

// What a Change command recolours a control as. Each command works on whole roles, so a control
// joins or leaves a command's targets by its row alone.
enum class ColourRole
{
    None,
    Background,  // a frame's ground, recoloured with the window's
    ValueText,   // the information panel's values, the symbol and the name
    Caption,     // the information panel's captions beside the values
    FamilyText,  // the legend's family names
    BlockText,   // the s-, p-, d- and f-block labels
    BracketLine, // the lines of the block brackets
};

struct FontSpec
{
    const char* family = nullptr; // nullptr keeps the application font
    qreal pointSize = 0;
    bool bold = false;
};

struct TwipsLine
{
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
};

// One row of a window's layout table. Texts are UTF-8 and kept exactly, blanks included.
struct ControlDeclaration
{
    const char* name = "";
    ControlKind kind = ControlKind::Label;
    const char* container = nullptr; // nullptr: the window's client area
    TwipsRect rect{};                // boxes
    TwipsLine line{};                // lines only
    std::string_view text{};
    ColourValue foreground = NoColour; // text or line colour
    ColourValue background = NoColour; // face, fill or panel colour
    FontSpec font{};
    unsigned flags = NoFlags;
    std::string_view toolTip{}; // empty: none
    // For screen readers, where the control's own text does not say what it is.
    std::string_view accessibleName{};
    std::string_view accessibleDescription{};
    int tabIndex = -1; // -1: not in the tab order
    ColourRole colourRole = ColourRole::None;
};

} // namespace molvara

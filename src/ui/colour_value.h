#pragma once

#include <QColor>
#include <QPalette>
#include <QtGlobal>

namespace molvara {

// A colour as the layout tables write it: 0x00BBGGRR for a literal colour (red in the low
// byte), or 0x800000nn for the system colour number nn.
using ColourValue = quint32;

namespace SystemColour {
inline constexpr ColourValue MenuBackground = 0x80000004;
inline constexpr ColourValue WindowBackground = 0x80000005;
inline constexpr ColourValue MenuText = 0x80000007;
inline constexpr ColourValue ButtonText = 0x80000012;
} // namespace SystemColour

// Marks a declaration that leaves a colour at the control's default (a transparent label, say).
inline constexpr ColourValue NoColour = 0xFFFFFFFF;

constexpr bool isSystemColour(ColourValue value)
{
    return value != NoColour && (value & 0x80000000u) != 0;
}

// A system colour is the one Qt's default light palette gives it (designedPalette()), never the
// desktop's of the moment: the windows are designed on those colours, and the family colours, lines
// and pictures on them stay as they are under a dark or high-contrast desktop theme.
QColor resolveColour(ColourValue value);

// Qt's default light palette, as Qt makes it where no desktop theme gives one, with every role set:
// the windows' own controls draw with it, so that no role reaches them from the desktop's palette,
// then or when it changes. The desktop's parts (the menu bar, menus, dialogs) keep the desktop's.
const QPalette& designedPalette();

// The literal colour value of a colour; the alpha channel is dropped.
ColourValue colourValueOf(const QColor& colour);

} // namespace molvara

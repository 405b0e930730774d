#pragma once

#include <QColor>
#include <QtGlobal>

namespace molvara {

// A colour as the layout tables write it: 0x00BBGGRR for a literal colour (red in the low
// byte), or 0x800000nn for the desktop's system colour number nn.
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

// The one place where system colour numbers meet the application palette.
QColor resolveColour(ColourValue value);

// The literal colour value of a colour; the alpha channel is dropped.
ColourValue colourValueOf(const QColor& colour);

} // namespace molvara

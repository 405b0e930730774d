/*
 * Turns the layout tables' colour values into Qt colours and back, and builds the one fixed light
 * palette that system colours are read from. A system colour is looked up by its palette role in
 * that palette's active group; a literal colour is unpacked from its red, green and blue bytes.
 * The palette is built on the first call and shared by reference after that.
 */
#include "colour_value.h"

#include "ui/fatal_error.h"

namespace molvara {

namespace {

// Only the four system colours the layouts use have a role; any other, such as 0x80000008, is
// fatal and is reported by its low byte, 8.
QPalette::ColorRole paletteRoleFor(ColourValue value)
{
    switch (value) {
    case SystemColour::MenuBackground:
        return QPalette::Window;
    case SystemColour::WindowBackground:
        return QPalette::Base;
    case SystemColour::MenuText:
        return QPalette::WindowText;
    case SystemColour::ButtonText:
        return QPalette::ButtonText;
    default:
        throw FatalError(QStringLiteral("the layout names system colour %1, which Molvara does not know")
                             .arg(value & 0xFF));
    }
}

QPalette lightPalette()
{
    const QColor window(239, 239, 239);
    const QColor dark = window.darker(150);
    const QColor mid = window.darker(130);
    const QColor shadow = dark.darker(135);
    const QColor disabledText(190, 190, 190);
    // Black window text and text on a white base, with light, dark and mid shades derived from the
    // window grey.
    QPalette palette(Qt::black, window, window.lighter(150), dark, mid, Qt::black, Qt::white);
    palette.setColor(QPalette::Midlight, mid.lighter(110));
    palette.setColor(QPalette::Shadow, shadow);
    palette.setColor(QPalette::HighlightedText, Qt::white);
    palette.setColor(QPalette::Highlight, QColor(48, 140, 198));
    palette.setColor(QPalette::PlaceholderText, QColor(0, 0, 0, 128));
    palette.setColor(QPalette::Disabled, QPalette::WindowText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Text, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, disabledText);
    palette.setColor(QPalette::Disabled, QPalette::Base, window);
    palette.setColor(QPalette::Disabled, QPalette::Dark, QColor(209, 209, 209).darker(110));
    palette.setColor(QPalette::Disabled, QPalette::Shadow, shadow.lighter(150));
    palette.setColor(QPalette::Disabled, QPalette::Highlight, QColor(145, 145, 145));
    // Every role of every group counts as set: a widget with this palette takes none from its
    // parent or the application.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        // Qt 6.6's accent colour, which Qt's light palette takes from the highlight.
        palette.setColor(group, QPalette::Accent, palette.color(group, QPalette::Highlight));
#endif
        for (int role = 0; role < QPalette::NColorRoles; ++role)
            palette.setBrush(group, QPalette::ColorRole(role),
                             palette.brush(group, QPalette::ColorRole(role)));
    }
    return palette;
}

} // namespace

const QPalette& designedPalette()
{
    // Built on the first call only; the returned reference stays valid for the rest of the
    // program.
    static const QPalette palette = lightPalette();
    return palette;
}

QColor resolveColour(ColourValue value)
{
    // NoColour yields a default-constructed, invalid QColor.
    if (value == NoColour)
        return {};
    if (isSystemColour(value))
        return designedPalette().color(QPalette::Active, paletteRoleFor(value));
    // Red is the low byte: 0x0000FF gives (255, 0, 0) and 0x00FF00 gives (0, 255, 0); the top byte
    // is ignored.
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColourValue colourValueOf(const QColor& colour)
{
    // The inverse of resolveColour's literal case: (255, 0, 0) gives 0x0000FF.
    return ColourValue(colour.red()) | (ColourValue(colour.green()) << 8) |
           (ColourValue(colour.blue()) << 16);
}

} // namespace molvara

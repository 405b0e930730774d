#include "colour_value.h"

#include "ui/fatal_error.h"

#include <QGuiApplication>
#include <QPalette>

namespace molvara {

namespace {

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

} // namespace

QColor resolveColour(ColourValue value)
{
    if (value == NoColour)
        return {};
    if (isSystemColour(value))
        return QGuiApplication::palette().color(QPalette::Active, paletteRoleFor(value));
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

ColourValue colourValueOf(const QColor& colour)
{
    return ColourValue(colour.red()) | (ColourValue(colour.green()) << 8) |
           (ColourValue(colour.blue()) << 16);
}

} // namespace molvara

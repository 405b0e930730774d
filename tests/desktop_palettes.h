#pragma once

#include <QPalette>

namespace molvara::test {

enum class DesktopScheme
{
    Default,
    Dark,
    HighContrastInverse,
};

// A desktop's application palette in the scheme: the dark one's grounds and texts as GTK 3's
// Adwaita dark style gives them to Qt 6.4, the high-contrast one white on black.
inline QPalette desktopPalette(DesktopScheme scheme, const QPalette& original)
{
    switch (scheme) {
    case DesktopScheme::Default:
        return original;
    case DesktopScheme::Dark: {
        QPalette dark(QColor(0x32, 0x32, 0x32));
        for (const QPalette::ColorRole text : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            dark.setColor(text, QColor(0xf0, 0xf0, 0xf0));
        dark.setColor(QPalette::Base, QColor(0x24, 0x24, 0x24));
        dark.setColor(QPalette::Highlight, QColor(0x15, 0x53, 0x9e));
        return dark;
    }
    case DesktopScheme::HighContrastInverse: {
        QPalette inverse(Qt::black);
        for (const QPalette::ColorRole text :
             {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::BrightText})
            inverse.setColor(text, Qt::white);
        inverse.setColor(QPalette::Base, Qt::black);
        inverse.setColor(QPalette::Highlight, Qt::yellow);
        inverse.setColor(QPalette::HighlightedText, Qt::black);
        return inverse;
    }
    }
    return original;
}

} // namespace molvara::test

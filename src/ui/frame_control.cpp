#include "frame_control.h"

namespace molvara {

FrameControl::FrameControl(const QString& caption, const QColor& background, const QColor& captionColour,
                           QWidget* parent)
    : QGroupBox(caption, parent), m_background(background), m_captionColour(captionColour)
{
    applyColours();
}

void FrameControl::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    applyColours();
}

void FrameControl::setCaptionColour(const QColor& colour)
{
    m_captionColour = colour;
    applyColours();
}

void FrameControl::applyColours()
{
    // The rules name this class alone, so the frame's labels keep their own palettes.
    setStyleSheet(QStringLiteral("molvara--FrameControl { background-color: %1; border: 1px solid %2;"
                                 " border-radius: 0; margin: 0; padding: 0; }"
                                 " molvara--FrameControl::title { color: %3; subcontrol-origin: border;"
                                 " subcontrol-position: top left; left: 6px; padding: 0 2px; }")
                      .arg(m_background.name(), QColor(Qt::gray).name(), m_captionColour.name()));
}

} // namespace molvara

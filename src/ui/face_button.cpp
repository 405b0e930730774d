#include "face_button.h"

#include "ui/colour_value.h"
#include "ui/device_painter.h"

namespace molvara {

FaceButton::FaceButton(const QColor& faceColour, QWidget* parent)
    : QPushButton(parent), m_faceColour(faceColour)
{
}

void FaceButton::setFaceColour(const QColor& colour)
{
    m_faceColour = colour;
    update();
}

void FaceButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const bool sunken = isDown();
    {
        DevicePainter device(painter, *this);
        device.fill(device.all(), m_faceColour);
        // A raised bevel, sunken while pressed.
        device.ring(0, sunken ? Qt::black : Qt::white, sunken ? Qt::white : Qt::black);
        device.ring(1, sunken ? m_faceColour.darker(160) : m_faceColour.lighter(140),
                    sunken ? m_faceColour.lighter(140) : m_faceColour.darker(160));
        // The focus: a black ring and a white one just inside the bevel. One of the two stands out
        // by more than 4.5:1 against any face colour and against the dark window ground.
        if (hasFocus()) {
            device.ring(BevelWidth, Qt::black, Qt::black);
            device.ring(BevelWidth + 1, Qt::white, Qt::white);
        }
    }

    const QRect textArea = rect()
                               .adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth)
                               .translated(sunken ? QPoint(1, 1) : QPoint());
    painter.setPen(resolveColour(SystemColour::ButtonText));
    painter.setFont(font());
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text());
}

} // namespace molvara

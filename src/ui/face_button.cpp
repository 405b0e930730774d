#include "face_button.h"

#include <QPainter>
#include <QStyle>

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
    const QRect r = rect();
    painter.fillRect(r, m_faceColour);

    // A raised bevel, sunken while pressed, drawn in one-pixel rings around the face.
    const bool sunken = isDown();
    const QColor outerLight = sunken ? Qt::black : Qt::white;
    const QColor outerDark = sunken ? Qt::white : Qt::black;
    const QColor innerLight = sunken ? m_faceColour.darker(160) : m_faceColour.lighter(140);
    const QColor innerDark = sunken ? m_faceColour.lighter(140) : m_faceColour.darker(160);
    auto ring = [&](int inset, const QColor& light, const QColor& dark) {
        const QRect ringRect = r.adjusted(inset, inset, -inset, -inset);
        painter.setPen(light);
        painter.drawLine(ringRect.topLeft(), ringRect.topRight());
        painter.drawLine(ringRect.topLeft(), ringRect.bottomLeft());
        painter.setPen(dark);
        painter.drawLine(ringRect.bottomLeft(), ringRect.bottomRight());
        painter.drawLine(ringRect.topRight(), ringRect.bottomRight());
    };
    ring(0, outerLight, outerDark);
    ring(1, innerLight, innerDark);

    const QRect textArea = r.adjusted(BevelWidth, BevelWidth, -BevelWidth, -BevelWidth)
                               .translated(sunken ? QPoint(1, 1) : QPoint());
    painter.setPen(palette().color(QPalette::ButtonText));
    painter.setFont(font());
    QRect textBounds;
    painter.drawText(textArea, Qt::AlignCenter | Qt::TextShowMnemonic, text(), &textBounds);

    if (hasFocus() && !text().trimmed().isEmpty()) {
        // A dotted rectangle close around the caption, so the face colour stays readable.
        QPen focusPen(palette().color(QPalette::ButtonText));
        focusPen.setStyle(Qt::DotLine);
        painter.setPen(focusPen);
        painter.drawRect(textBounds.adjusted(-1, 0, 0, -1).intersected(textArea.adjusted(0, 0, -1, -1)));
    }
}

} // namespace molvara

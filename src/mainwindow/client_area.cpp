/*
 * Paints the whole widget in its background colour; setting a new colour stores it and asks for a
 * repaint, which paintEvent then fills.
 */
#include "client_area.h"

#include <QPainter>

namespace molvara {

ClientArea::ClientArea(const QColor& background, QSize layoutSize, QWidget* parent)
    : QWidget(parent), m_background(background), m_layoutSize(layoutSize)
{
}

void ClientArea::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    update();
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
}

} // namespace molvara

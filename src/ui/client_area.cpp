#include "client_area.h"

#include <QPainter>

namespace molvara {

ClientArea::ClientArea(const QColor& background, QSize layoutSize, qreal zoom, QWidget* parent)
    : QWidget(parent), m_background(background), m_layoutSize(layoutSize), m_zoom(zoom)
{
}

void ClientArea::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    update();
}

void ClientArea::setBackgroundPicture(const QPixmap& picture)
{
    m_picture = picture;
    update();
}

void ClientArea::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), m_background);
    if (m_zoom != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.scale(m_zoom, m_zoom);
    }
    painter.drawPixmap(0, 0, m_picture);
}

} // namespace molvara

#include "client_area.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace molvara {

ClientArea::ClientArea(const QColor& background, QSize layoutSize, qreal zoom, QWidget* parent)
    : QWidget(parent), m_background(background), m_layoutSize(layoutSize), m_zoom(zoom)
{
}

void ClientArea::setZoom(QSize layoutSize, qreal zoom)
{
    m_layoutSize = layoutSize;
    m_zoom = zoom;
    updateGeometry();
    update();
}

void ClientArea::setBackgroundColour(const QColor& colour)
{
    m_background = colour;
    update();
}

void ClientArea::setBackgroundPicture(const QImage& picture)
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
    painter.drawImage(0, 0, m_picture);
}

QSize ClientArea::largestShownPicture() const
{
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens()) {
        const qreal pixelsPerPoint = std::max(screen->devicePixelRatio(), 1.0 / m_zoom);
        largest = largest.expandedTo(QSize(int(std::ceil(screen->size().width() * pixelsPerPoint)),
                                           int(std::ceil(screen->size().height() * pixelsPerPoint))));
    }
    return largest;
}

} // namespace molvara

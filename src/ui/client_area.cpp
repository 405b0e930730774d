#include "client_area.h"

#include "ui/colour_value.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace molvara {

ClientArea::ClientArea(const QColor& background, QSize layoutSize, qreal zoom, QWidget* parent)
    : QWidget(parent), m_background(background), m_layoutSize(layoutSize), m_zoom(zoom)
{
    // The controls keep the designed look whatever the desktop's palette; the window's menu bar,
    // outside this area, follows the desktop.
    setPalette(designedPalette());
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
    // A picture pixel covers `zoom` logical pixels whatever the screen's pixel ratio: more device
    // pixels draw it finer, they show no more of it.
    // The tolerance keeps a rounding error of the division from adding a pixel no one sees.
    const auto pictureSpan = [this](int logical) { return int(std::ceil(logical / m_zoom - 1e-6)); };
    QSize largest;
    for (const QScreen* screen : QGuiApplication::screens())
        largest = largest.expandedTo(
            QSize(pictureSpan(screen->size().width()), pictureSpan(screen->size().height())));
    return largest;
}

} // namespace molvara

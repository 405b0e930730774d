#pragma once

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace molvara {

// Paints a widget's edges in whole device pixels, each the same number of device pixels thick on
// every side, so that on a scaled screen no edge slips between pixels, thins out or vanishes.
//
// A logical pixel of the window begins at the device pixel its position rounds to, counted from
// the window's corner, not the widget's: so the last pixel of one widget and the first of a
// neighbour that overlaps it by one pixel fall on the same device pixels, and the one on top
// covers the other's edge exactly. A widget's box reaches from its first pixel to the end of an
// edge drawn on its last one; where a scaled pixel is wider than an edge, the sliver beyond is
// left to what lies beneath, unless the widget paints it itself (painted()). Rectangles given to it
// are in device pixels from the box's corner.
class DevicePainter
{
public:
    DevicePainter(QPainter& painter, const QWidget& widget)
        // The painter's own scale: a widget rendered into an image of another ratio than its
        // screen's paints at the image's.
        : m_painter(painter), m_ratio(painter.deviceTransform().m11()),
          m_thickness(std::max(1, int(std::floor(m_ratio)))),
          m_origin(painter.deviceTransform().map(QPointF(0, 0))),
          m_first(qRound(m_origin.x()), qRound(m_origin.y()))
    {
        // Never past the device pixels Qt lets the widget paint, rounded as Qt rounds them.
        m_painted = QRectF(m_origin, QSizeF(widget.size()) * m_ratio).toRect().size();
        m_size = QSize(std::min(x(widget.width() - 1) + m_thickness, m_painted.width()),
                       std::min(y(widget.height() - 1) + m_thickness, m_painted.height()));
        // Whatever Qt keeps below the world transform (the scale, a redirection), undone, so that
        // a point of this painter is a device pixel counted from the box's corner.
        m_painter.save();
        m_painter.resetTransform();
        m_painter.setWorldTransform(QTransform::fromTranslate(m_first.x(), m_first.y()) *
                                    m_painter.deviceTransform().inverted());
    }
    ~DevicePainter() { m_painter.restore(); }
    DevicePainter(const DevicePainter&) = delete;
    DevicePainter& operator=(const DevicePainter&) = delete;

    QRect all() const { return QRect(QPoint(0, 0), m_size); }
    // Every device pixel the widget may paint: the box and the slivers beyond its far edges.
    QRect painted() const { return QRect(QPoint(0, 0), m_painted); }
    // How many device pixels thick a one-pixel edge is.
    int thickness() const { return m_thickness; }
    // Where the widget's logical column or row begins, in device pixels from the box's corner.
    int x(int logical) const { return qRound(m_origin.x() + logical * m_ratio) - m_first.x(); }
    int y(int logical) const { return qRound(m_origin.y() + logical * m_ratio) - m_first.y(); }

    void fill(const QRect& rect, const QColor& colour) { m_painter.fillRect(rect, colour); }

    // A ring `inset` edges in from the box's border: light along the top and left, dark along
    // the bottom and right, the dark one drawn last so that it has the two far corners.
    void ring(int inset, const QColor& light, const QColor& dark)
    {
        const int t = m_thickness;
        const QRect r = all().adjusted(inset * t, inset * t, -inset * t, -inset * t);
        fill(QRect(r.left(), r.top(), r.width(), t), light);
        fill(QRect(r.left(), r.top(), t, r.height()), light);
        fill(QRect(r.left(), r.bottom() - t + 1, r.width(), t), dark);
        fill(QRect(r.right() - t + 1, r.top(), t, r.height()), dark);
    }

private:
    QPainter& m_painter;
    qreal m_ratio;
    int m_thickness;
    QPointF m_origin; // the widget's corner on the device, maybe between pixels
    QPoint m_first;   // the device pixel it rounds to
    QSize m_size;
    QSize m_painted;
};

} // namespace molvara

#pragma once

#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace molvara {

// Paints a widget's edges in whole device pixels, each the same number of device pixels thick on
// every side, so that on a scaled screen no edge slips between pixels, thins out or vanishes.
// Rectangles given to it are in device pixels, from the widget's top-left corner.
class DevicePainter
{
public:
    DevicePainter(QPainter& painter, const QWidget& widget)
        : m_painter(painter), m_ratio(widget.devicePixelRatioF()),
          m_size(int(std::lround(widget.width() * m_ratio)), int(std::lround(widget.height() * m_ratio))),
          m_thickness(std::max(1, int(std::floor(m_ratio))))
    {
        m_painter.save();
        m_painter.resetTransform();
        m_painter.scale(1 / m_ratio, 1 / m_ratio);
    }
    ~DevicePainter() { m_painter.restore(); }
    DevicePainter(const DevicePainter&) = delete;
    DevicePainter& operator=(const DevicePainter&) = delete;

    QRect all() const { return QRect(QPoint(0, 0), m_size); }
    // How many device pixels thick a one-pixel edge is.
    int thickness() const { return m_thickness; }
    // A logical x or y as a device one.
    int toDevice(qreal logical) const { return int(std::lround(logical * m_ratio)); }

    void fill(const QRect& rect, const QColor& colour) { m_painter.fillRect(rect, colour); }

    // A ring `inset` edges in from the widget's border: light along the top and left, dark
    // along the bottom and right, the dark one drawn last so that it has the two far corners.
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
    QSize m_size;
    int m_thickness;
};

} // namespace molvara

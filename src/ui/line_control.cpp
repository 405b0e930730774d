#include "line_control.h"

#include "ui/device_painter.h"

#include <algorithm>

namespace molvara {

LineControl::LineControl(QPoint from, QPoint to, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setEnds(from, to);
}

void LineControl::setEnds(QPoint from, QPoint to)
{
    m_from = from;
    m_to = to;
    // Both end points included, whichever way the line is given: Qt 6's normalized() would
    // drop the end pixels of a line given bottom to top.
    setGeometry(QRect(QPoint(std::min(from.x(), to.x()), std::min(from.y(), to.y())),
                      QPoint(std::max(from.x(), to.x()), std::max(from.y(), to.y()))));
    update();
}

void LineControl::setLineColour(const QColor& colour)
{
    m_colour = colour;
    update();
}

void LineControl::paintEvent(QPaintEvent*)
{
    // Filled rather than stroked, and as thick in device pixels as every other line, whichever
    // way it runs: a stroked line along the edge of a one-pixel widget can fall between device
    // pixels on a scaled screen.
    QPainter painter(this);
    DevicePainter device(painter, *this);
    device.fill(device.all(), m_colour);
}

} // namespace molvara

#include "line_control.h"

#include "ui/device_painter.h"

namespace molvara {

LineControl::LineControl(QPoint from, QPoint to, const QColor& colour, QWidget* parent)
    : QWidget(parent), m_from(from), m_to(to), m_colour(colour)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(QRect(from, to).normalized());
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
    const QRect all = device.all();
    device.fill(QRect(0, 0, width() > 1 ? all.width() : device.thickness(),
                      height() > 1 ? all.height() : device.thickness()),
                m_colour);
}

} // namespace molvara

#include "line_control.h"

#include <QPainter>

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
    // Filled as a one-pixel-wide rectangle rather than stroked: a stroked line along the edge of
    // a one-pixel widget can fall between device pixels on a scaled screen and vanish.
    QPainter painter(this);
    painter.fillRect(QRect(m_from - pos(), m_to - pos()).normalized(), m_colour);
}

} // namespace molvara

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
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(m_colour, 0));
    painter.drawLine(m_from - pos(), m_to - pos());
}

} // namespace molvara

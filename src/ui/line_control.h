#pragma once

#include <QWidget>

namespace molvara {

// A straight one-pixel line between two points of its container. It takes the box between its
// end points, so a horizontal or vertical line covers nothing beside itself.
class LineControl : public QWidget
{
    Q_OBJECT

public:
    LineControl(QPoint from, QPoint to, const QColor& colour, QWidget* parent = nullptr);

    QColor lineColour() const { return m_colour; }
    void setLineColour(const QColor& colour);
    QPoint from() const { return m_from; }
    QPoint to() const { return m_to; }
    void setEnds(QPoint from, QPoint to);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPoint m_from;
    QPoint m_to;
    QColor m_colour;
};

} // namespace molvara

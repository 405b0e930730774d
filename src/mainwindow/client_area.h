#pragma once

#include <QWidget>

namespace molvara {

// The client area of a window: its background colour, with the controls laid out on it.
class ClientArea : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QColor backgroundColour READ backgroundColour WRITE setBackgroundColour)

public:
    ClientArea(const QColor& background, QSize layoutSize, QWidget* parent = nullptr);

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor& colour);

    QSize sizeHint() const override { return m_layoutSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QSize m_layoutSize;
};

} // namespace molvara

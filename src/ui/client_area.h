#pragma once

#include <QPixmap>
#include <QWidget>

namespace molvara {

// The client area of a window: its background colour and picture, with the controls laid out on it.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    ClientArea(const QColor& background, QSize layoutSize, QWidget* parent = nullptr);

    QColor backgroundColour() const { return m_background; }
    void setBackgroundColour(const QColor& colour);

    // Drawn at its own size from the top-left corner, neither scaled nor tiled; the null
    // picture removes it.
    QPixmap backgroundPicture() const { return m_picture; }
    void setBackgroundPicture(const QPixmap& picture);

    QSize sizeHint() const override { return m_layoutSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QPixmap m_picture;
    QSize m_layoutSize;
};

} // namespace molvara

#pragma once

#include <QImage>
#include <QWidget>

namespace molvara {

// The client area of a window: its background colour and picture, with the controls laid out on it.
class ClientArea : public QWidget
{
    Q_OBJECT

public:
    // A window drawn smaller than laid out (`zoom` below 1) draws its picture smaller too.
    ClientArea(const QColor& background, QSize layoutSize, qreal zoom = 1.0, QWidget* parent = nullptr);

    QColor backgroundColour() const { return m_background; }
    // Drawn at another zoom, at that size: the window has come to another screen.
    void setZoom(QSize layoutSize, qreal zoom);
    void setBackgroundColour(const QColor& colour);

    // Drawn at its own size (times the window's zoom) from the top-left corner, not tiled; the
    // null picture removes it. Kept as the image it came as, in a format drawn without
    // converting, so that a large picture is held once.
    QImage backgroundPicture() const { return m_picture; }
    void setBackgroundPicture(const QImage& picture);

    // The most pixels of a picture any screen can show in this area, in picture pixels: the
    // largest screen's logical size over the window's zoom, whatever its device pixel ratio.
    QSize largestShownPicture() const;

    QSize sizeHint() const override { return m_layoutSize; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_background;
    QImage m_picture;
    QSize m_layoutSize;
    qreal m_zoom;
};

} // namespace molvara
